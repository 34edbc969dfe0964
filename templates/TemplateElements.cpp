/*
 * Implements the element recipes and the save step used by every form generator. FormBuilder owns
 * one ReportEngineDocument from construction until take(). Every recipe goes through add, which
 * creates an element, registers it under its name and sets its box; the recipe then sets border,
 * fill, radius or text properties on the returned pointer. Text elements use the font read once at
 * construction. saveTemplate takes the finished document, writes its serialised bytes through
 * fs::writeAtomicIfChanged and then destroys it.
 */
#include "templates/TemplateElements.h"

#include "platform/fs/FileSystem.h"
#include "platform/vars/Store.h"
#include "report/ReportEngineFileOperator.h"
#include "templates/FieldMaker.h"
#include "templates/MakerDetails.h"

namespace tpl {

QString fontName() {
    const vars::Value value = vars::Store::global().get(QStringLiteral("N_FontName"));
    // A non-text value or a text of only blanks falls back to "Arial"; any other text is returned
    // as stored, surrounding blanks included.
    if (value.isText() && !value.toText().trimmed().isEmpty()) return value.toText();
    return QStringLiteral("Arial");
}

QString optionalText(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

FormBuilder::FormBuilder(const QString& type, const QString& width, const QString& height)
    : doc_(std::make_unique<ReportEngineDocument>()), font_(fontName()) {
    doc_->SetProperty(QStringLiteral("Type"), type);
    doc_->SetProperty(QStringLiteral("Width"), width);
    doc_->SetProperty(QStringLiteral("Height"), height);
    doc_->SetProperty(QStringLiteral("OffsetX"), QStringLiteral("0"));
    doc_->SetProperty(QStringLiteral("OffsetY"), QStringLiteral("0"));
}

FormBuilder::ElementPtr FormBuilder::add(const QString& name, int type, double x, double y, double w,
                                         double h) {
    auto element = std::make_shared<ReportEngineElement>();
    element->Type = type;
    // The element is registered before its geometry is set.
    doc_->SetElement(name, element);
    element->OffsetX = x;
    element->OffsetY = y;
    element->Width = w;
    element->Height = h;
    return element;
}

FormBuilder::ElementPtr FormBuilder::line(const QString& name, double x, double y, double w, double h,
                                          const ReportEngineElementBorder& border) {
    auto e = add(name, ELEMENT_LINE, x, y, w, h);
    e->Border = border;
    return e;
}

FormBuilder::ElementPtr FormBuilder::frame(const QString& name, double x, double y, double w, double h,
                                           const ReportEngineElementBorder& border) {
    auto e = add(name, ELEMENT_RECTANGLE, x, y, w, h);
    e->Border = border;
    return e;
}

FormBuilder::ElementPtr FormBuilder::shade(const QString& name, double x, double y, double w, double h,
                                           int colorBG) {
    // Only the fill colour is set; no border is given.
    auto e = add(name, ELEMENT_RECTANGLE, x, y, w, h);
    e->ColorBG = colorBG;
    return e;
}

FormBuilder::ElementPtr FormBuilder::grid(const QString& name, double x, double y, double w, double h,
                                          double radius, const ReportEngineElementBorder& border) {
    auto e = add(name, ELEMENT_GRID, x, y, w, h);
    // Radius carries the cell width, e.g. 0.5 on slip rows or 0.3409 on the SDD IBAN grid.
    e->Radius = radius;
    e->Border = border;
    return e;
}

FormBuilder::ElementPtr FormBuilder::text(const QString& name, const QString& text, double x, double y,
                                          double w, double h, double fontSize, int hAlign, int vAlign,
                                          double margin, bool bold) {
    auto e = add(name, ELEMENT_TEXT, x, y, w, h);
    e->FontFace = font_;
    e->FontSize = fontSize;
    e->HorizontalAlign = hAlign;
    e->VerticalAlign = vAlign;
    e->Margin = margin;
    e->Text = text;
    e->ColorFG = kBlack;
    e->Bold = bold;
    return e;
}

void FormBuilder::field(const QString& cName, const QString& cPicture, int nLength, double x, double y,
                        double w, double h, int nHAlign, const QString& cType, const QString& cOptions) {
    // Position and size are passed to EDITFIELD as a QPointF and a QSizeF; cType and cOptions may
    // be null strings.
    EDITFIELD(*doc_, cName, cPicture, nLength, QPointF(x, y), QSizeF(w, h), nHAlign, 0.3, cType, cOptions);
}

// Every row gets the same height. A nullptr type or table becomes a null QString through
// optionalText.
void FormBuilder::fields(std::span<const FieldRow> rows, double height) {
    for (const FieldRow& f : rows)
        field(QString::fromUtf16(f.name), QString::fromUtf16(f.picture), f.length, f.x, f.y, f.width, height,
              f.align, optionalText(f.type), optionalText(f.table));
}

FormBuilder::ElementPtr FormBuilder::footer(double x, double y, double w, double h, double fontSize) {
    // maker.ini is loaded from the current folder on each call, so the file present at generation
    // time decides the footer text stored in the template.
    return text(QStringLiteral("Copyright"), MakerDetails::load().footerText(), x, y, w, h, fontSize,
                ALIGN_CENTER, ALIGN_MIDDLE);
}

FormBuilder::ElementPtr FormBuilder::cutFrame(double formWidth, double formHeight) {
    // E.g. a 15.0 x 10.35 form gets a frame at (0.01, 0.01) sized 14.98 x 10.33, using the grey
    // cut() border.
    return frame(QStringLiteral("Рамка за изрязване"), 0.01, 0.01, formWidth - 0.02, formHeight - 0.02,
                 cut());
}

QString templateFileName(const QString& code) {
    // The code keeps its case and the separator is a backslash: "VB" gives "red\VB.red".
    return QStringLiteral("red\\") + code + QStringLiteral(".red");
}

bool saveTemplate(std::unique_ptr<ReportEngineDocument> doc, const QString& code) {
    // A null document writes nothing and counts as a failure.
    if (!doc) return false;
    // The templates are regenerated at every start: a file that already holds
    // exactly these bytes is left as it is, any other (edited, damaged,
    // missing) is replaced. A file that cannot be written keeps its old
    // content.
    const bool saved = fs::writeAtomicIfChanged(templateFileName(code),
                                                ReportEngineFileOperator(doc.get()).writeBytes(false));
    // The document is destroyed whether or not the write succeeded; the unique_ptr then frees the
    // object on return.
    doc->Destroy();
    return saved;
}

}  // namespace tpl
