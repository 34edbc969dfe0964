/*
 * Builds the element names of data fields and adds bottom-aligned text elements under them to a
 * report document. It also makes the blank documents that templates start from.
 */
#include "templates/FieldMaker.h"

#include "platform/text/XbaseString.h"
#include "report/ReportEngineDocument.h"
#include "report/ReportEngineElement.h"
#include "templates/TemplateElements.h"

QString fieldKey(const QString& cName, const QString& cPicture, int nLength, const QString& cType,
                 const QString& cOptions) {
    // Only null values are defaulted; an empty string is kept as it is. For example, ("ИМЕ",
    // "Replicate(\"X\",26)", 26) gives "%FIELD:ИМЕ" plus seven spaces, then
    // ":C::Replicate(\"X\",26):L:26%".
    const QString type = cType.isNull() ? QStringLiteral("C") : cType;
    const QString options = cOptions.isNull() ? QStringLiteral("") : cOptions;
    return QStringLiteral("%FIELD:") + text::padR(cName, 10) + u':' + type + u':' + options + u':' +
           cPicture + (type == u"N" ? QStringLiteral(":R:") : QStringLiteral(":L:")) +
           QString::number(nLength) + u'%';
}

void EDITFIELD(ReportEngineDocument& oDoc, const QString& cName, const QString& cPicture, int nLength,
               QPointF aPos, QSizeF aSize, int nHAlign, double nFontSize, const QString& cType,
               const QString& cOptions) {
    auto element = std::make_shared<ReportEngineElement>();
    element->Type = ELEMENT_TEXT;
    element->OffsetX = aPos.x();
    element->OffsetY = aPos.y();
    element->Width = aSize.width();
    element->Height = aSize.height();
    element->ColorFG = tpl::kBlack;
    element->FontFace = tpl::fontName();
    element->FontSize = nFontSize;
    element->HorizontalAlign = nHAlign;
    // Vertical alignment is always bottom; only the horizontal alignment comes from the caller.
    element->VerticalAlign = ALIGN_BOTTOM;
    // A spread field keeps its full width for its cells; only the base line gap stays.
    if (nHAlign == ALIGN_SPREAD)
        element->MarginBottom = 0.1;
    else
        element->Margin = 0.1;
    oDoc.SetElement(fieldKey(cName, cPicture, nLength, cType, cOptions), element);
}

// The offsets are always "0"; only width and height vary, written through numberText.
std::unique_ptr<ReportEngineDocument> GENERATEEMPTYDOCUMENT(double nWidth, double nHeight) {
    auto doc = std::make_unique<ReportEngineDocument>();
    doc->SetProperty(QStringLiteral("Type"), QStringLiteral("Празен документ"));
    doc->SetProperty(QStringLiteral("Width"), text::numberText(nWidth));
    doc->SetProperty(QStringLiteral("Height"), text::numberText(nHeight));
    doc->SetProperty(QStringLiteral("OffsetX"), QStringLiteral("0"));
    doc->SetProperty(QStringLiteral("OffsetY"), QStringLiteral("0"));
    return doc;
}
