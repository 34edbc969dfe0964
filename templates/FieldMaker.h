#pragma once
// The field maker and the blank document, shared by every form template.
//
// A data field is an ELEMENT_TEXT named by its field key:
//   "%FIELD:" + name padded (or cut) to 10 + ":" + type + ":" + options + ":" +
//   picture + (":R:" for type "N", else ":L:") + length + "%"
// so readers find it by characters 8 to 17 and split it at its colons.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <memory>

class ReportEngineDocument;

// The element name of a data field (see above). A null type means "C", null
// options mean "".
QString fieldKey(const QString& cName, const QString& cPicture, int nLength, const QString& cType = QString(),
                 const QString& cOptions = QString());

// Adds one data field to the document under its field key (replacing, in place,
// an element of the same key): black text in the font family of N_FontName at
// aPos with size aSize, bottom-aligned, nHAlign horizontally, an inner margin of
// 0.1 cm on every side, or on the bottom only for a spread field (64), no text.
// cType defaults to "C" and cOptions to "" when they are null.
void EDITFIELD(ReportEngineDocument& oDoc, const QString& cName, const QString& cPicture, int nLength,
               QPointF aPos, QSizeF aSize, int nHAlign, double nFontSize, const QString& cType = QString(),
               const QString& cOptions = QString());

// A new document without elements: Type "Празен документ", Width and Height the
// given numbers as text, OffsetX and OffsetY "0".
std::unique_ptr<ReportEngineDocument> GENERATEEMPTYDOCUMENT(double nWidth, double nHeight);
