#pragma once
// The placement of a filled form on a sheet of paper, as the print preview
// shows, prints and exports it: the form is scaled to the width of the sheet
// when the settings ask for it, a second copy is added above the first when
// two copies fit into the printable height (or the page is marked to be
// printed twice), a copy number is added when asked, and every element is
// moved to the form's place on the sheet.
//
// Units: the sheet, its margins and the gutter (always on the left side) are
// in whole millimetres; the form and its elements in centimetres, origin at
// the lower-left corner, y upwards. Millimetres divided by 10 give centimetres.
//
// The document properties "Width" and "Height" are text: scaling writes both
// rounded to two decimals, and the doubled height keeps the decimals of the
// height it doubles ("10.35" → "20.70", "17.71470" → "35.42940"); the rounded
// values are the ones used from then on.

#include <QString>
#include <functional>

#include "report/ReportEngineDocument.h"

// The widest margin or gutter in millimetres, as the settings dialog takes it.
inline constexpr double kMaxMargin = 999;

// A margin or the gutter from its setting (N_DefaultLeftMargin and the other
// three, N_DefaultGutter) in millimetres: a value that is not a number within
// 0 to kMaxMargin (one that "config.xpf" brought in, the file being anyone's
// to edit) counts as 0. Everything that reads the margins reads them here.
double marginSetting(const char* name);

// The sheet and the settings that place a form on it.
struct SheetSettings {
    double pageWidth = 210;   // PW, mm
    double pageHeight = 297;  // PH, mm
    double left = 0;          // L, mm
    double right = 0;         // R, mm
    double top = 0;           // T, mm
    double bottom = 0;        // B, mm
    double gutter = 0;        // G, mm, on the left side
    int scale = 1;            // 1 normal size, 2 stretched to the margins, 3 stretched to the sheet edge
    int position = 1;         // 1 to 7 at normal size, 1 to 3 when stretched
    bool doublePrinting = false;
    bool enumeration = false;  // a copy number; only with doublePrinting
    QString fontName = QStringLiteral("Arial");

    // The settings N_ScaleDocument, N_PositionDocument, N_DoublePrinting,
    // N_Enumeration, N_FontName and the margins and gutter (N_Default*) on a
    // sheet of that size in millimetres.
    static SheetSettings fromSettings(double pageWidth, double pageHeight);
};

// Element names of the copy numbers.
inline const QString kCopyNumberFirst = QStringLiteral("Номерация 1");
inline const QString kCopyNumberSecond = QStringLiteral("Номерация 2");
inline const QString kCopyNumberOnly = QStringLiteral("Номерация");
// Suffix of the elements of the second copy on one sheet.
inline const QString kSecondCopySuffix = QStringLiteral("(2)");

// Places the form held by `document` on the sheet. Returns true when the page
// must be printed twice, each time on a sheet of its own (two copies asked for
// that do not fit on one sheet). `copyNumber` makes the 24-digit copy number
// (the document identifier's recipe by default). A form without a positive
// width is not scaled.
bool PlaceOnSheet(ReportEngineDocument& document, const SheetSettings& sheet,
                  const std::function<QString()>& copyNumber = {});

// The copy-number element: a text band 0.3 cm high at `offsetY`, `width` wide,
// the number centred in it in 0.25 cm black characters of `fontName`.
ReportEngineDocument::ElementPtr CopyNumberElement(double offsetY, double width, const QString& fontName,
                                                   const QString& number);

// Digits after the decimal point of a number written as text ("10.35" → 2,
// "15" → 0).
int DecimalsOf(const QString& number);
