#pragma once
// Building blocks of the form generators: the element recipes (line, frame,
// grid row, caption, data field), the closing footer and cut frame, and the save
// step. Internal to the templates folder.

#include <QString>
#include <memory>
#include <span>

#include "report/ReportEngineDocument.h"
#include "report/ReportEngineElement.h"
#include "report/ReportEngineElementBorder.h"

namespace tpl {

// Colour number of red, green and blue: r + 256 g + 65536 b + 16777216.
constexpr int rgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b + 16777216;
}
inline constexpr int kBlack = rgb(0, 0, 0);
inline constexpr int kCutGrey = rgb(192, 192, 192);

inline ReportEngineElementBorder thin() {
    return ReportEngineElementBorder(0, 0.02, kBlack);
}
inline ReportEngineElementBorder thick() {
    return ReportEngineElementBorder(0, 0.04, kBlack);
}
inline ReportEngineElementBorder cut() {
    return ReportEngineElementBorder(2, 0.02, kCutGrey);
}

// The font family of the forms: the setting N_FontName, "Arial" while it is not
// set to a text.
QString fontName();

// Text of a whole number for element names ("1", "12").
inline QString num(int n) {
    return QString::number(n);
}

// An optional text of a table row: nullptr stands for none (a null text).
QString optionalText(const char16_t* text);

// One data field of a form's field table, as EDITFIELD takes it.
struct FieldRow {
    const char16_t* name;
    const char16_t* type;   // nullptr: none
    const char16_t* table;  // nullptr: none
    const char16_t* picture;
    int length;
    double x;
    double y;
    double width;
    int align;
};

// One form under construction. Every element is a new ReportEngineElement added
// with SetElement under its name, so the list order is the call order.
class FormBuilder {
  public:
    using ElementPtr = ReportEngineDocument::ElementPtr;

    // A new document with the five properties set in order: Type, Width, Height
    // (texts as given), OffsetX "0", OffsetY "0". N_FontName is read here once.
    FormBuilder(const QString& type, const QString& width, const QString& height);

    ReportEngineDocument& doc() { return *doc_; }
    const QString& font() const { return font_; }

    // A line (ELEMENT_LINE), a frame (ELEMENT_RECTANGLE) and a grid row
    // (ELEMENT_GRID with Radius as its cell width); each with a border of its own.
    ElementPtr line(const QString& name, double x, double y, double w, double h,
                    const ReportEngineElementBorder& border = thin());
    ElementPtr frame(const QString& name, double x, double y, double w, double h,
                     const ReportEngineElementBorder& border = thick());
    ElementPtr grid(const QString& name, double x, double y, double w, double h, double radius,
                    const ReportEngineElementBorder& border = thin());
    // A filled rectangle without border.
    ElementPtr shade(const QString& name, double x, double y, double w, double h, int colorBG);
    // A text element: black, in the form's font. A margin of 0 is left unset.
    ElementPtr text(const QString& name, const QString& text, double x, double y, double w, double h,
                    double fontSize, int hAlign, int vAlign, double margin = 0, bool bold = false);
    // A data field through EDITFIELD.
    void field(const QString& cName, const QString& cPicture, int nLength, double x, double y, double w,
               double h, int nHAlign, const QString& cType = QString(), const QString& cOptions = QString());
    // The data fields of a table in its order, all of the same height.
    void fields(std::span<const FieldRow> rows, double height);

    // The footer "Copyright": the maker's line, centred both ways, no margin.
    ElementPtr footer(double x, double y, double w, double h, double fontSize);
    // The cut frame "Рамка за изрязване" 0.01 cm inside the form's edges.
    ElementPtr cutFrame(double formWidth, double formHeight);

    // Hands the finished document over.
    std::unique_ptr<ReportEngineDocument> take() { return std::move(doc_); }

  private:
    // A new element of the type at its place, added under its name.
    ElementPtr add(const QString& name, int type, double x, double y, double w, double h);

    std::unique_ptr<ReportEngineDocument> doc_;
    QString font_;
};

// The generator's last steps: writes the document to "red\" + code + ".red"
// (unless the file already holds exactly its bytes) and destroys it. False
// when the file could not be written (it then keeps its old content).
bool saveTemplate(std::unique_ptr<ReportEngineDocument> doc, const QString& code);
// "red\" + code + ".red".
QString templateFileName(const QString& code);

}  // namespace tpl
