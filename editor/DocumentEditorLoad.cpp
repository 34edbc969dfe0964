// Loading a document into the editor: the template's origin, the stored
// values of a reopened document, the per-type defaults, and one entry field
// over every field element.

#include <QDate>
#include <QDebug>
#include <QHash>
#include <QSet>

#include "editor/DocumentEditor.h"
#include "editor/FieldPicture.h"
#include "editor/FieldValueText.h"
#include "editor/PageOrigin.h"
#include "platform/gfx/Font.h"
#include "platform/gui/KeyCodes.h"
#include "platform/gui/PresParams.h"
#include "platform/text/XbaseDate.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"
#include "report/ReportEngineDocument.h"
#include "ui/ColorArithmetic.h"
#include "ui/controls/InvisibleGet.h"
#include "ui/controls/XbpGet.h"

using vars::Value;

namespace {

const QString kFieldMark = QStringLiteral("%FIELD:");

bool isFieldElement(const QString& elementName) {
    return elementName.contains(kFieldMark);
}

// Characters 8 to 17 of a field key: the field name, blank-filled to 10.
QString fieldNameOf(const QString& elementName) {
    return text::padR(elementName.mid(7, 10), 10);
}

bool emptyText(const ReportEngineElement& element) {
    return text::isBlank(element.Text);
}

QString firmValue(const char* name) {
    return vars::Store::global().get(QString::fromLatin1(name)).toText();
}

// The defaults of a new or loaded document, by type: {field, value} in order.
QList<std::pair<QString, QString>> typeDefaults(const QString& docType) {
    const QString name = firmValue("F_FirmName");
    const QString bulstat = firmValue("F_BULSTAT");
    if (docType == u"pndd") return {{QStringLiteral("ПОЛУЧАТЕЛ"), name}, {QStringLiteral("ОСН1"), bulstat}};
    if (docType == u"pnkp") return {{QStringLiteral("НАРЕДИТЕЛ"), name}};
    if (docType == u"vb") return {{QStringLiteral("ИМЕ"), name}};
    if (docType == u"nr") return {{QStringLiteral("ИМЕ"), name}};
    if (docType == u"pnvb" || docType == u"pnvbm")
        return {{QStringLiteral("БУЛСТАТ"), bulstat}, {QStringLiteral("НАРЕДИТЕЛ"), name}};
    if (docType == u"sdd") return {{QStringLiteral("ПЛАТЕЦ"), name}};
    return {};
}

int alignOf(const std::optional<QString>& letter) {
    if (letter == u"L") return xb::EntryField::AlignLeft;
    if (letter == u"C") return xb::EntryField::AlignCentre;
    if (letter == u"R") return xb::EntryField::AlignRight;
    return xb::EntryField::AlignLeft;
}

}  // namespace

// ---- LoadDocument ----------------------------------------------------------------------------

void DocumentEditor::LoadDocument() {
    moveToPageOrigin(*Document_);
    if (!DocID_.isEmpty() && stored_) {
        DocName_ = stored_->name;
        applyStoredValues(stored_->data);
        stored_.reset();
    }
    SpecialLoading();
    // A field's properties are those of the first element of its name, as
    // GetFieldProperties finds them; each key is read once.
    ReportEngineDocument::ElementList& elements = Document_->GetElements();
    QHash<QString, FieldProperties> properties;
    for (const auto& [name, element] : elements)
        if (element && isFieldElement(name) && !properties.contains(fieldNameOf(name)))
            properties.insert(fieldNameOf(name), ReportEngineDocument::FieldPropertiesOfKey(name));
    for (qsizetype i = 0; i < elements.size(); ++i)
        if (elements[i].second && isFieldElement(elements[i].first))
            makeEntryField(*elements[i].second, properties.value(fieldNameOf(elements[i].first)));
    if (DrawArea_) DrawArea_->toBack();
}

void DocumentEditor::applyStoredValues(const QString& data) {
    // Every field element of a name, found once: a stored text is matched
    // against all of them without walking the element list per line.
    QHash<QString, QList<ReportEngineElement*>> byName;
    for (auto& [name, element] : Document_->GetElements())
        if (element && isFieldElement(name)) byName[fieldNameOf(name)].append(element.get());
    // A stored value that no field shows (the form lacks the field) is kept
    // as it is, so that no save drops it.
    unshown_.clear();
    for (const StoredField& f : readFieldValueText(data)) {
        const auto elements = byName.constFind(f.name);
        if (elements == byName.cend()) {
            unshown_.append(f);
            continue;
        }
        for (ReportEngineElement* element : *elements) element->Text = f.valueText;
    }
}

QList<StoredField> DocumentEditor::unshownOf(const QString& data) const {
    QSet<QString> shown;
    for (const auto& [name, element] : Document_->GetElements())
        if (element && isFieldElement(name)) shown.insert(fieldNameOf(name));
    QList<StoredField> unshown;
    for (const StoredField& f : readFieldValueText(data))
        if (!shown.contains(f.name)) unshown.append(f);
    return unshown;
}

void DocumentEditor::SpecialLoading() {
    auto fill = [this](const QString& field, const QString& value) {
        if (const ReportEngineDocument::ElementPtr e = Document_->GetField(field); e && emptyText(*e))
            e->Text = value;
    };
    fill(QStringLiteral("ДАТА"), text::dtos(QDate::currentDate()));
    for (const auto& [field, value] : typeDefaults(DocType_)) fill(field, value);
}

// ---- the entry fields ------------------------------------------------------------------------

int DocumentEditor::entryBackground(const ReportEngineElement& element) const {
    int background = drawingArea()->colorBG().value_or(0);
    // An element of exactly the same box with a fill lends the field its
    // colour; the last such element wins.
    for (const auto& [name, other] : Document_->GetElements()) {
        if (!other || other.get() == &element || !other->ColorBG) continue;
        if (other->OffsetX == element.OffsetX && other->OffsetY == element.OffsetY &&
            other->Width == element.Width && other->Height == element.Height)
            background = *other->ColorBG;
    }
    return background;
}

void DocumentEditor::makeEntryField(ReportEngineElement& element, const FieldProperties& props) {
    const QString fieldName = props.Name.value_or(QString());
    const QString type = props.Type.value_or(QStringLiteral("C"));
    const double scale = SCALE_FACTOR_;
    const double x = element.OffsetX * scale, y = element.OffsetY * scale;
    const double w = element.Width * scale, h = element.Height * scale;
    const double f = element.FontSize.value_or(0) * scale;

    EditFields_.append({fieldName, Value(), nullptr, props.Length.value_or(0)});
    const int n = int(EditFields_.size());

    gfx::Font font = gfx::Font::ofHeight(element.FontFace.value_or(QString()), f);
    font.setBold(element.Bold);
    font.italic = element.Italic;
    font.underline = element.Underline;

    xb::PresParams pp;
    pp.set(xb::pp::Background, Value(entryBackground(element)));
    if (element.ColorFG) pp.set(xb::pp::Foreground, Value(*element.ColorFG));
    auto* get = new XbpGet(DrawArea_, nullptr, QPointF(x + 1, y + 1), QSizeF(w - 2, qMin(h - 2, f + 8)), pp);
    get->setFont(xb::screenFont(font));

    std::optional<QString> picture;
    if (props.Picture) {
        QString refused;
        picture = fieldPicture(*props.Picture, &refused);
        if (!picture)
            qWarning().noquote() << QStringLiteral("field \"%1\": %2").arg(fieldName.trimmed(), refused);
    }
    if (picture) get->setPicture(Value(*picture));
    get->setAlign(alignOf(props.Align));

    Value value = fieldValueOf(element.Text, type);
    if (value.isText()) {
        // A stored text longer than its field (a damaged record) keeps what fits.
        const qsizetype room = InvisibleGet::transform(Value(QString()), picture).size();
        if (room > 0 && value.toText().size() > room) value = Value(value.toText().left(room));
    }
    EditFields_[n - 1].value = value;

    get->dataLink = [this, get](const std::optional<Value>& store) {
        Value v = store.value_or(Value());
        return DataDispatcher(get, v);
    };
    get->cargo = Value(n);
    get->create();
    get->onKeyboard = [this, fieldName, get](int key, xb::Part*) { EditFieldHandler(key, fieldName, get); };
    get->onSetInputFocus = [this, get](xb::Part*) {
        lastField_ = get;
        EditFieldHandler(xb::key::Enter, QString(), get);
    };
    // The mouse on an entry field is on none of the page's icons.
    get->onMotion = [page = DrawArea_](QPoint, xb::Part*) {
        if (page) page->mouseAway();
    };
    get->SetData();
    EditFields_[n - 1].get = get;

    if (type == u"T") {
        get->setColorBG(BLENDCOLOR(get->colorBG().value_or(0), RGB(128, 255, 128), 0.8, 0.2));
        if (get->currentSize().width() >= 80) makeFieldIcons(get, fieldName);
    }
}

void DocumentEditor::makeFieldIcons(XbpGet* get, const QString& fieldName) {
    const QSize size = get->currentSize();
    get->setSize(QSizeF(size.width() - 40, size.height()));
    const QPoint at = get->currentPos();
    const double y = at.y() + (size.height() - 20) / 2.0;
    DrawArea_->addIcon(QPointF(at.x() + size.width() - 40, y), 10, 11,
                       [this, fieldName] { LoadFromTable(fieldName); });
    DrawArea_->addIcon(QPointF(at.x() + size.width() - 20, y), 20, 21,
                       [this, fieldName] { SaveToTable(fieldName); });
}
