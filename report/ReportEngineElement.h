#pragma once
// One drawable item of a printable form: a text, a framed text, a rectangle, an
// ellipse, a line, a picture, a table or a grid of character cells.
//
// Lengths and positions are in cm, origin at the lower-left corner of the form,
// y growing upwards. A member that may be "nothing" is an std::optional (or an
// empty std::any for the object members Font, Image and Parent).
//
// Empty value: a member counts as empty when it is nothing, the number 0, false,
// a text of blanks only or "", or an empty list; a border object is never empty.
// A member is set when it is not empty.

#include <QList>
#include <QString>
#include <any>
#include <memory>
#include <optional>

#include "report/ReportEngineElementBorder.h"

// Element type codes (`Type`); 0 and any other value draw nothing.
inline constexpr int ELEMENT_TEXT = 1;
inline constexpr int ELEMENT_FRAMED_TEXT = 2;
inline constexpr int ELEMENT_RECTANGLE = 3;
inline constexpr int ELEMENT_ELLIPSE = 4;
inline constexpr int ELEMENT_LINE = 5;
inline constexpr int ELEMENT_PICTURE = 6;
inline constexpr int ELEMENT_TABLE = 7;
inline constexpr int ELEMENT_GRID = 8;

// Horizontal alignment codes (`HorizontalAlign`).
inline constexpr int ALIGN_LEFT = 1;
inline constexpr int ALIGN_CENTER = 2;
inline constexpr int ALIGN_RIGHT = 4;
inline constexpr int ALIGN_SPREAD = 64;  // one character per equal cell across the inner width
// Vertical alignment codes (`VerticalAlign`).
inline constexpr int ALIGN_TOP = 8;
inline constexpr int ALIGN_MIDDLE = 16;
inline constexpr int ALIGN_BOTTOM = 32;

// Side codes of GetMargin and GetBorder.
inline constexpr int SIDE_LEFT = 1;
inline constexpr int SIDE_RIGHT = 4;
inline constexpr int SIDE_TOP = 8;
inline constexpr int SIDE_BOTTOM = 32;

class ReportEngineElement {
  public:
    using ElementPtr = std::shared_ptr<ReportEngineElement>;

    // A new element: numbers 0, Text "", logicals false, empty Headers and Rows,
    // every other member nothing; Parent is the given object when it is not empty.
    explicit ReportEngineElement(std::any parent = {});

    // Drops Headers and Rows, releases a loaded picture in Image (a file name
    // stays) and the Font. Called for every element a document still lists when
    // the document is destroyed.
    void Destroy();

    // Inner margin of one side (SIDE_*): the side's own margin when it is set,
    // else Margin; nothing for any other side code.
    std::optional<double> GetMargin(int side) const;
    // Line width of one side (SIDE_*): the side's own border when there is one,
    // else Border; 0 when neither is there or for any other side code.
    double GetBorder(int side) const;
    // A copy with borders of its own, sharing Image and Parent, without Font,
    // Headers and Rows.
    ElementPtr GetClone() const;

    // Members in declaration order; the template file writes them in this order.
    int Type = 0;
    double PositionType = 0;
    QString Text;  // CR LF separates lines
    std::optional<int> ColorFG;
    std::optional<int> ColorBG;
    std::optional<ReportEngineElementBorder> BorderTop;
    std::optional<ReportEngineElementBorder> BorderLeft;
    std::optional<ReportEngineElementBorder> BorderBottom;
    std::optional<ReportEngineElementBorder> BorderRight;
    std::optional<ReportEngineElementBorder> Border;
    double Margin = 0;
    double MarginTop = 0;  // 0: Margin applies (likewise for the other sides)
    double MarginLeft = 0;
    double MarginBottom = 0;
    double MarginRight = 0;
    double Width = 0;
    double Height = 0;
    double OffsetX = 0;
    double OffsetY = 0;
    std::optional<QString> FontFace;
    std::optional<double> FontSize;  // character height in cm
    // The font the text drawing made for the last drawing of this element; owned,
    // never stored in a template file, never cloned.
    std::any Font;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    std::optional<int> HorizontalAlign;
    std::optional<int> VerticalAlign;
    // A picture file name (QString) until the picture is first drawn, then the
    // loaded picture (hold it by shared pointer so that clones share it).
    std::any Image;
    double Radius = 0;  // corner radius of a rectangle; cell size of a grid
    std::any Parent;    // only referred to; copied by GetClone
    QList<ElementPtr> Headers;
    QList<QList<ElementPtr>> Rows;
};
