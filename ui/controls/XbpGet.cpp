#include "ui/controls/XbpGet.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "platform/expr/Expression.h"
#include "platform/gui/AppServices.h"
#include "platform/gui/Events.h"
#include "platform/gui/KeyCodes.h"
#include "platform/text/Cp1251.h"
#include "platform/text/TypedText.h"
#include "platform/text/XbaseDate.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"

using vars::Value;
namespace key = xb::key;

namespace {

// The process-wide variable pSelf names the field while its Keyboard runs, so
// that an F1 expression can reach it. A nested call restores the outer value.
class SelfVariable {
  public:
    explicit SelfVariable(XbpGet* field) {
        vars::Store& store = vars::Store::global();
        had_ = store.exists(name());
        if (had_) previous_ = store.get(name());
        store.declare(name(), Value::object(field, QStringLiteral("XbpGet")));
    }
    ~SelfVariable() {
        vars::Store& store = vars::Store::global();
        if (had_)
            store.declare(name(), previous_);
        else
            store.release(name());
    }
    SelfVariable(const SelfVariable&) = delete;
    SelfVariable& operator=(const SelfVariable&) = delete;

  private:
    static QString name() { return QStringLiteral("pSelf"); }
    bool had_ = false;
    Value previous_;
};

constexpr int kCtrlC = 3;
constexpr int kCtrlT = 20;
constexpr int kCtrlU = 21;
constexpr int kCtrlV = 22;
constexpr int kCtrlX = 24;
constexpr int kCtrlY = 25;
constexpr int kCtrlZ = 26;

}  // namespace

XbpGet::XbpGet(xb::Part* parent, xb::Part* owner, const QPointF& pos, const QSizeF& size,
               const xb::PresParams& presParams, bool visible)
    : xb::EntryField(parent, owner, pos, size, presParams, visible) {
    setTabStop(true);
    ValidGet = false;
}

XbpGet::~XbpGet() = default;

const std::optional<QString>& XbpGet::setPicture(const Value& picture) {
    if (!picture.isText()) return Picture;
    Picture = picture.toText();
    if (Get) {
        Get->setPicture(Picture);
        Get->reset();
    }
    return Picture;
}

// --- creation and data ------------------------------------------------------------------------

XbpGet* XbpGet::Create() {
    auto access = [this](const std::optional<Value>& store) -> Value {
        if (store) value = *store;
        return value;
    };
    value = dataLink ? dataLink(std::nullopt) : Value();
    original = value;
    Get = std::make_unique<InvisibleGet>(access, QString(), Picture);
    Get->setFocus();
    setBufferLength(int(Get->buffer()->size()));
    Get->killFocus();
    Get->reset();
    xb::EntryField::create();
    if (QWidget* w = widget()) w->setAcceptDrops(false);
    return this;
}

void XbpGet::create() {
    Create();
}

bool XbpGet::Clear() {
    setEditBuffer(QString());
    if (Get) Get->setClearFlag(true);
    return true;
}

XbpGet* XbpGet::SetData() {
    return SetData(dataLink ? dataLink(std::nullopt) : value);
}

XbpGet* XbpGet::SetData(const Value& x) {
    const QPoint marked = queryMarked();
    value = x;
    if (ValidGet) original = value;
    setChangedFlag(false);
    setEditBuffer(InvisibleGet::transform(value, Get ? Get->picture() : std::nullopt));
    markAgain(marked);
    if (Get && Get->hasFocus()) {
        Get->updateBuffer();
        markAgain(marked);
    }
    return this;
}

Value XbpGet::GetData(bool lAssign) {
    if (Get && Get->hasFocus()) {
        Get->assign();
        Get->setPos(queryMarked().x());
    }
    if (dataLink) value = dataLink(value);
    if (lAssign) {
        original = value;
        setChangedFlag(false);
    }
    return value;
}

XbpGet* XbpGet::Undo() {
    value = original;
    setChangedFlag(false);
    if (Get && Get->hasFocus()) {
        Get->reset();
        setEditBuffer(*Get->buffer());
    } else {
        setEditBuffer(InvisibleGet::transform(value, Get ? Get->picture() : std::nullopt));
    }
    return this;
}

XbpGet* XbpGet::SetEditBuffer(const QString& text) {
    setEditBuffer(text);
    return this;
}

XbpGet* XbpGet::home() {
    if (!Get) return this;
    const bool clear = Get->clearFlag();
    if (Get->hasFocus())
        Get->home();
    else
        Get->setPos(1);
    Get->setClearFlag(clear);
    setFirstChar(Get->pos());
    markCursor(Get->pos());
    return this;
}

void XbpGet::markCursor(int p) {
    if (InvisibleGet::insertMode())
        setMarked(p, p);
    else
        setMarked(p, p + 1);
}

void XbpGet::markAgain(QPoint marked) {
    if (marked.x() == marked.y())
        markCursor(Get ? Get->pos() : 1);
    else
        setMarked(marked.x(), marked.y());
}

QString XbpGet::shownBuffer() const {
    const QString& b = *Get->buffer();
    return isNumeric() ? text::rTrim(b) : b;
}

int XbpGet::caretLimit() const {
    const QString& b = *Get->buffer();
    return int(Get->type() == u'C' ? text::rTrim(b).size() : b.size()) + 1;
}

// --- focus and validation ---------------------------------------------------------------------

void XbpGet::setInputFocus() {
    QPointer<XbpGet> self(this);
    if (Get) Get->setFocus();
    xb::EntryField::setInputFocus();
    if (!self || !Get || !Get->hasFocus()) return;
    Get->setBuffer(editBuffer());
    if (controller && controller->setHome) {
        home();
        controller->setHome = false;
    } else {
        Get->setPos(queryMarked().x());
    }
    setChangedFlag(original != value);
}

void XbpGet::killInputFocus() {
    if (controller && controller->doPostValidate.value_or(false)) {
        if (controller->postValidate()) {
            ValidGet = true;
        } else {
            ValidGet = false;
            setInputFocus();
            home();
            setMarked(1, int(editBuffer().size()) + 1);
            // The focus is already on its way elsewhere (and Qt drops the mark
            // as it goes): bring both back once that is over.
            QTimer::singleShot(0, this, [this] {
                if (isDestroyed()) return;
                setFocus();
                setMarked(1, int(editBuffer().size()) + 1);
            });
            return;
        }
    }
    if (!Get || !Get->hasFocus()) return;
    if (isNumeric()) {
        Get->toDecPos();
    } else if (Get->type() == u'D') {
        Get->completeDate();
    }
    setEditBuffer(shownBuffer());
    // The text shown anew has the caret where the engine stands (a line edit
    // would put it at the end), so that the focus coming back goes on there:
    // a text where the user left it, after a blank typed last as well; a
    // number at its decimal point. The engine stands past its buffer only
    // when its last place has been typed, and the field is full then.
    setMarked(Get->pos(), Get->pos());
    Get->killFocus();
    xb::EntryField::killInputFocus();
}

bool XbpGet::preValidate() {
    return preBlock ? preBlock(this) : true;
}

bool XbpGet::postValidate() {
    if (badDate()) {
        Undo();
        return false;
    }
    GetData(false);
    return postBlock ? postBlock(this) : true;
}

bool XbpGet::badDate() {
    if (!Get || Get->type() != u'D') return false;
    if (Get->hasFocus()) return Get->badDate() || !Get->buffer()->startsWith(editBuffer());
    return value != original && value.isEmpty();
}

// --- mouse ------------------------------------------------------------------------------------

void XbpGet::LbUp(QPoint pos) {
    if (Get && Get->type() == u'L') {
        xb::EntryField::lbUp(pos);
        home();
        return;
    }
    if (Get) {
        const QPoint marked = queryMarked();
        int at = marked.x();
        // A click in the blanks that fill a text to its length puts the cursor
        // after the last character, where typing goes on; past the end of the
        // buffer every key would be refused without a sign.
        if (Get->buffer() && marked.x() == marked.y() && at > caretLimit()) {
            at = caretLimit();
            setMarked(at, at);
        }
        Get->setPos(at);
    }
    xb::EntryField::lbUp(pos);
}

void XbpGet::RbDown(QPoint pos) {
    if (!hasInputFocus())
        setFocus();
    else
        xb::EntryField::rbDown(pos);
}

void XbpGet::lbUp(QPoint pos) {
    LbUp(pos);
}

void XbpGet::rbDown(QPoint pos) {
    RbDown(pos);
}

void XbpGet::lbDblClick(QPoint pos) {
    if ((hasInputFocus() || (Get && Get->hasFocus())) && F1_Func)
        Keyboard(key::F1);
    else
        xb::EntryField::lbDblClick(pos);
}

bool XbpGet::widgetEvent(QObject* watched, QEvent* event) {
    // Text reaches the field only through Keyboard and the engine: key presses
    // without a key code (characters outside code page 1251), composed input,
    // middle-button pastes and drops are not handed to Qt's own editing. A key
    // that would type such a character, and what an input method commits, are
    // refused with a tone (a modifier pressed alone types nothing).
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* press = static_cast<QKeyEvent*>(event);
            if (xb::keyCode(*press) != 0) return false;
            if (editable() && text::holdsUntypeable(press->text())) xb::tone(1000);
            return true;
        }
        case QEvent::InputMethod:
            if (editable() && !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty())
                xb::tone(1000);
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        default:
            return xb::EntryField::widgetEvent(watched, event);
    }
}

// --- keys -------------------------------------------------------------------------------------

void XbpGet::keyboard(int key) {
    Keyboard(key);
}

XbpGet* XbpGet::Keyboard(int key) {
    SelfVariable self(this);
    QPointer<XbpGet> alive(this);
    const QPoint m = queryMarked();
    int start = m.x();
    int end = m.y();

    if (!Get || !Get->hasFocus()) {
        if (controller) controller->keyboard(key);
        return this;
    }

    bool remark = true;
    bool passOn = false;
    const bool insert = InvisibleGet::insertMode();
    const int length = bufferLength();
    auto setM = [this, &start, &end] { setMarked(start, end); };
    auto ownerDecides = [this, key, &passOn] { passOn = controller ? !controller->keyboard(key) : true; };
    auto isCharacter = [key] { return key >= 32 && key <= 255; };

    if (key == key::F1) {
        if (F1_Func) {
            vars::Store& store = vars::Store::global();
            if (Get_Var && !Get_Var->isEmpty()) store.declare(*Get_Var, Value(*Get->buffer()));
            const expr::Result r = expr::evaluate(*F1_Func, expr::commandContext());
            if (r.ok())
                Get->setBuffer(r.value.isText() ? r.value.toText()
                                                : InvisibleGet::transform(r.value, Get->picture()));
            setChangedFlag(true);
        } else {
            passOn = true;
        }
    } else if (key == key::ShiftRight) {
        end = qMin(end + 1, length + 1);
        if (!insert && start == end) {
            start -= 1;
            end = qMin(end + 1, length + 1);
        }
        setM();
        Get->setPos(end < start ? end : end - 1);
        remark = false;
    } else if (key == key::ShiftLeft) {
        end = qMax(end - 1, 1);
        if (!insert && start == end) {
            start += 1;
            end = qMax(end - 1, 1);
        }
        setM();
        Get->setPos(end < start ? end : end - 1);
        remark = false;
    } else if (key == key::ShiftEnd) {
        if (isNumeric()) {
            Get->toDecPos();
            Get->end();
        }
        end = length + 1;
        Get->setPos(length);
        remark = false;
        setM();
    } else if (key == key::ShiftHome) {
        if (end - start == 1) start = end;
        home();
        end = Get->pos();
        remark = false;
        setM();
    } else if (key == kCtrlU || key == kCtrlZ) {
        Undo();
    } else if (key == key::CtrlLeft) {
        setMarked(Get->pos(), Get->pos());
        xb::EntryField::keyboard(key);
        if (!alive || isDestroyed() || !Get->hasFocus()) return this;
        Get->setPos(queryMarked().y());
    } else if (key == key::CtrlRight) {
        xb::EntryField::keyboard(key);
        if (!alive || isDestroyed() || !Get->hasFocus()) return this;
        Get->setPos(queryMarked().y());
    } else if (key == key::Left) {
        if (end > start) Get->setPos(qMin(Get->pos(), start));
        Get->left();
    } else if (key == key::Right) {
        if (start > end) Get->setPos(qMax(Get->pos(), start - 1));
        Get->right();
        if (Get->typeOut() && Get->type() != u'L') Get->setPos(Get->pos() + 1);
    } else if (key == key::Home) {
        home();
    } else if (key == key::End) {
        if (isNumeric()) Get->toDecPos();
        Get->end();
        setFirstChar(int(Get->buffer()->size()));
        if (insert) Get->setPos(Get->pos() + 1);
    } else if (key == key::Ins) {
        InvisibleGet::setInsertMode(!insert);
    } else if (key == key::CtrlIns || key == kCtrlC) {
        copyMarked();
        remark = false;
    } else if (!editable()) {
        ownerDecides();
    } else if (key == key::ShiftIns || key == kCtrlV) {
        PasteMarked();
    } else if (key == key::Backspace) {
        BSMarked();
    } else if (key == key::Del) {
        if (insert && start == end) {
            end = start + 1;
            setM();
        }
        DeleteMarked();
    } else if (key == key::ShiftDel || key == kCtrlX) {
        CutMarked();
    } else if (key == kCtrlT) {
        Get->delWordRight();
    } else if (key == kCtrlY) {
        Get->delEnd();
    } else if (key == key::CtrlBackspace) {
        Get->delWordLeft();
    } else if (isCharacter()) {
        const QChar c = text::fromCp1251(static_cast<unsigned char>(key));
        if (isNumeric() && (c == u'.' || c == u',')) {
            Get->clearIfPending();
            Get->toDecPos();
        } else {
            if (insert) {
                if (start != end) DeleteMarked();
                Get->insert(c);
            } else if (std::abs(end - start) > 1) {
                DeleteMarked();
                Get->insert(c);
            } else {
                Get->overStrike(c);
            }
            if (Get->typeOut() && Get->type() != u'L') Get->setPos(Get->pos() + 1);
        }
    } else {
        ownerDecides();
    }

    if (!alive || isDestroyed()) return this;
    if (Get->buffer()) {
        if (editBuffer() != *Get->buffer()) {
            setEditBuffer(shownBuffer());
            Get->assign();
            setChangedFlag(original != value);
        }
        if (remark) markCursor(Get->pos());
    }
    if (passOn) xb::EntryField::keyboard(key);
    return this;
}

// --- marked text ------------------------------------------------------------------------------

XbpGet* XbpGet::DeleteMarked() {
    const QPoint m = queryMarked();
    const int n = std::abs(m.y() - m.x());
    if (n == 1) {
        Get->deleteChar();
    } else if (n > 1) {
        Get->setPos(qMax(m.x(), m.y()));
        for (int i = 0; i < n; ++i) Get->backSpace();
    }
    return this;
}

XbpGet* XbpGet::BSMarked() {
    const QPoint m = queryMarked();
    const int n = std::abs(m.y() - m.x());
    if (n <= 1) {
        Get->backSpace();
    } else {
        Get->setPos(qMax(m.x(), m.y()));
        for (int i = 0; i < n; ++i) Get->backSpace();
    }
    return this;
}

XbpGet* XbpGet::PasteMarked() {
    if (!Get || !Get->buffer()) return this;  // nothing is edited without the focus
    const QPoint m = queryMarked();
    const int start = m.x();
    const int end = m.y();
    const std::optional<QString> clipboard = xb::clipboardText();
    if (!clipboard) {
        xb::tone(1000);
        return this;
    }
    // What typing the text would give: its tabs and line breaks stand between
    // words and become blanks; what no key types is left out (no place would
    // take it).
    const text::TypedText typed = text::asTyped(*clipboard);
    const QString& text = typed.text;
    if (isNumeric()) {
        // The blanks around a number (a copied cell brings its line break) are
        // not part of it; a character left out was, so the text is no number.
        const QString number = text::allTrim(text);
        if (typed.leftOut || !number.isEmpty()) {
            if (typed.leftOut || !pasteNumber(number)) xb::tone(1000);
            return this;
        }
    }
    if (Get->type() == u'D' && !typed.leftOut) {
        // A whole date replaces the date, wherever the caret stands in it.
        if (const std::optional<bool> taken = pasteDate(text::allTrim(text))) {
            if (!*taken) xb::tone(1000);
            return this;
        }
    }
    DeleteMarked();
    Get->setPos(qMin(start, end));
    const int marked = std::abs(end - start);
    const int n = marked <= 1 ? int(text.size()) : qMin(int(text.size()), marked);
    // Each character goes in as its key would. Once the last place has taken
    // one (or the caret stood past it), the engine stands past the end, as
    // after a typed key, and what is left is refused: a date is not typed on
    // over its own year, nor a word into the blank that ends a full text.
    int taken = 0;
    while (taken < n) {
        Get->insert(text.at(taken));
        const bool typedOut = Get->typeOut() && Get->type() != u'L';
        if (!typedOut || !Get->refused()) ++taken;
        if (typedOut) {
            Get->setPos(Get->pos() + 1);
            break;
        }
    }
    // Blanks left over fill nothing (a copied cell ends in a line break).
    if (!text::isBlank(text.mid(taken, n - taken))) xb::tone(1000);
    if (InvisibleGet::insertMode() && qMax(start, end) + n > bufferLength()) Get->setPos(bufferLength() + 1);
    return this;
}

std::optional<bool> XbpGet::pasteDate(const QString& pasted) {
    // "15.12.2026", "15/12/2026", "15.12.26" and "15122026".
    static const QRegularExpression separated(
        QStringLiteral("^([0-9]{2})([./])([0-9]{2})\\2([0-9]{2}(?:[0-9]{2})?)$"));
    static const QRegularExpression digits(QStringLiteral("^([0-9]{2})()([0-9]{2})([0-9]{4})$"));
    QRegularExpressionMatch match = separated.match(pasted);
    if (!match.hasMatch()) match = digits.match(pasted);
    if (!match.hasMatch()) return std::nullopt;
    const QString yearText = match.captured(4);
    const int year = yearText.size() == 2 ? text::expandYear(yearText.toInt()) : yearText.toInt();
    const QDate date(year, match.captured(3).toInt(), match.captured(1).toInt());
    // A date the calendar lacks (31.02.2026) is refused whole, as a number
    // that the field cannot hold is.
    if (!date.isValid()) return false;
    Get->setBuffer(text::dtoc(date));
    Get->setClearFlag(false);
    // Where typing the whole date leaves the caret: past its last place.
    Get->setPos(int(Get->buffer()->size()) + 1);
    return true;
}

bool XbpGet::pasteNumber(const QString& pasted) {
    const auto isSeparator = [](QChar c) { return c == u'.' || c == u','; };
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto isGroupBlank = [](QChar c) { return c == u' ' || c == QChar(0x00A0); };
    // Banks and spreadsheets set the digit groups of the whole part apart with
    // a blank or a no-break space ("1 234,56"); typing leaves such a blank out.
    // Blanks anywhere else (in the decimals, after a sign) stay and refuse it.
    QString number;
    number.reserve(pasted.size());
    bool whole = true;
    for (qsizetype i = 0; i < pasted.size(); ++i) {
        const QChar c = pasted.at(i);
        if (isSeparator(c)) whole = false;
        if (whole && isGroupBlank(c) && i > 0 && isDigit(pasted.at(i - 1))) {
            qsizetype next = i;
            while (next < pasted.size() && isGroupBlank(pasted.at(next))) ++next;
            if (next < pasted.size() && isDigit(pasted.at(next))) {
                i = next - 1;
                continue;
            }
        }
        number += c;
    }
    if (std::count_if(number.begin(), number.end(), isSeparator) > 1) return false;
    if (std::none_of(number.begin(), number.end(), isDigit)) return false;
    const QString buffer = *Get->buffer();
    const int pos = Get->pos();
    const bool clear = Get->clearFlag();
    const auto refuse = [&] {
        Get->setBuffer(buffer);
        Get->setPos(pos);
        Get->setClearFlag(clear);
        return false;
    };
    // Typed into the emptied field: "." or "," goes to the decimal point, any
    // other character into the engine, which refuses a letter, a sign out of
    // place and a digit the picture has no place for.
    Get->setClearFlag(true);
    Get->clearIfPending();
    for (QChar c : number) {
        if (isSeparator(c)) {
            Get->toDecPos();
            continue;
        }
        Get->insert(c);
        if (Get->refused()) return refuse();
    }
    // A digit more than the places before the point would have gone on
    // behind it: the field would hold another number.
    QString written = number;
    written.replace(u',', u'.');
    if (Get->unTransform().toNumber() != text::val(written)) return refuse();
    if (Get->typeOut()) Get->setPos(Get->pos() + 1);
    return true;
}

XbpGet* XbpGet::CutMarked() {
    copyMarked();
    return DeleteMarked();
}
