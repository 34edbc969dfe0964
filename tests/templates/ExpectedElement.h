#pragma once
// One element of a form as the layout tables give it, and a comparison of a
// generated document against a list of them. The lists are written out by hand
// from the layout tables, value by value, and never computed from the
// generators' own loops.

#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "report/ReportEngineDocument.h"
#include "report/ReportEngineElement.h"

enum class Bd { None, Thin, Thick, Cut };

struct ExpectedElement {
    QString name;
    int type = 0;
    double x = 0, y = 0, w = 0, h = 0;
    Bd border = Bd::None;
    double radius = 0;
    double fontSize = 0;  // 0: none
    int hAlign = 0;       // 0: none
    int vAlign = 0;
    double margin = 0;
    double marginBottom = 0;
    bool bold = false;
    QString text;
    int colorBG = 0;      // 0: none
    bool footer = false;  // text is the maker's footer line
};

using ExpectedForm = std::vector<ExpectedElement>;

inline ExpectedElement Line(const QString& name, double x, double y, double w, double h, Bd b = Bd::Thin,
                            double radius = 0) {
    ExpectedElement e{name, ELEMENT_LINE, x, y, w, h, b};
    e.radius = radius;
    return e;
}
inline ExpectedElement Frame(const QString& name, double x, double y, double w, double h, Bd b = Bd::Thick) {
    return ExpectedElement{name, ELEMENT_RECTANGLE, x, y, w, h, b};
}
inline ExpectedElement Grid(const QString& name, double x, double y, double w, double h, double radius) {
    ExpectedElement e{name, ELEMENT_GRID, x, y, w, h, Bd::Thin};
    e.radius = radius;
    return e;
}
// A shaded strip: a rectangle with a fill colour and no border.
inline ExpectedElement Strip(const QString& name, double x, double y, double w, double h, int colorBG) {
    ExpectedElement e{name, ELEMENT_RECTANGLE, x, y, w, h, Bd::None};
    e.colorBG = colorBG;
    return e;
}
inline ExpectedElement Text(const QString& name, const QString& text, double x, double y, double w, double h,
                            double fontSize, int hAlign, int vAlign, double margin = 0, bool bold = false) {
    ExpectedElement e{name, ELEMENT_TEXT, x, y, w, h, Bd::None};
    e.fontSize = fontSize;
    e.hAlign = hAlign;
    e.vAlign = vAlign;
    e.margin = margin;
    e.bold = bold;
    e.text = text;
    return e;
}
// A data field as the field maker makes it (font size 0.3, bottom-aligned).
inline ExpectedElement Field(const QString& key, double x, double y, double w, double h, int hAlign) {
    ExpectedElement e{key, ELEMENT_TEXT, x, y, w, h, Bd::None};
    e.fontSize = 0.3;
    e.hAlign = hAlign;
    e.vAlign = 32;
    if (hAlign == 64)
        e.marginBottom = 0.1;
    else
        e.margin = 0.1;
    return e;
}
inline ExpectedElement Footer(double x, double y, double w, double h, double fontSize) {
    ExpectedElement e = Text(QStringLiteral("Copyright"), QString(), x, y, w, h, fontSize, 2, 16);
    e.footer = true;
    return e;
}
inline ExpectedElement Cut(double w, double h) {
    return Frame(QStringLiteral("Рамка за изрязване"), 0.01, 0.01, w, h, Bd::Cut);
}

// Compares every element of the document, in order, with the expected list.
void expectForm(const ReportEngineDocument& doc, const ExpectedForm& expected, const QString& font);
