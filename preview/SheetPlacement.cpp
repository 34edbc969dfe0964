/*
 * Reads the sheet settings and places a form's elements on the sheet. fromSettings gathers
 * margins, gutter and choices from the global variable store. PlaceOnSheet then works in three
 * steps on the document's live element list: scaling multiplies sizes and offsets by one factor
 * and rewrites Width and Height; the two-copies step reads the size back from the properties and
 * either clones every element one form height up or reports that the page must be printed twice;
 * the last step adds one offset to every listed element.
 */
#include "preview/SheetPlacement.h"

#include "editor/DocumentId.h"
#include "platform/gfx/Color.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"

namespace {

double numberProperty(const ReportEngineDocument& document, const QString& name) {
    return text::val(document.GetProperty(name).value_or(QString()));
}

// The members that scaling multiplies only when they are set (not zero).
void scaleIfSet(double& member, double k) {
    if (member != 0) member *= k;
}

// Width, Height and both offsets are always multiplied, while font size, radius and margins are
// multiplied only when set; with k = 1.5, Width 4 becomes 6 and OffsetY 2 becomes 3.
void scaleElement(ReportEngineElement& e, double k) {
    e.Width *= k;
    e.Height *= k;
    if (e.FontSize && *e.FontSize != 0) *e.FontSize *= k;
    scaleIfSet(e.Radius, k);
    scaleIfSet(e.Margin, k);
    scaleIfSet(e.MarginLeft, k);
    scaleIfSet(e.MarginRight, k);
    scaleIfSet(e.MarginTop, k);
    scaleIfSet(e.MarginBottom, k);
    e.OffsetX *= k;
    e.OffsetY *= k;
}

// Comparisons of lengths read from text and computed from whole millimetres:
// a form exactly half the printable height counts as fitting.
constexpr double kSlack = 1e-9;

}  // namespace

double marginSetting(const char* name) {
    return vars::Store::global().get(QString::fromLatin1(name)).toNumberWithin(0, kMaxMargin).value_or(0);
}

SheetSettings SheetSettings::fromSettings(double pageWidth, double pageHeight) {
    SheetSettings s;
    s.pageWidth = pageWidth;
    s.pageHeight = pageHeight;
    s.left = marginSetting("N_DefaultLeftMargin");
    s.right = marginSetting("N_DefaultRightMargin");
    s.top = marginSetting("N_DefaultTopMargin");
    s.bottom = marginSetting("N_DefaultBottomMargin");
    s.gutter = marginSetting("N_DefaultGutter");
    vars::Store& store = vars::Store::global();
    // A value outside the choices (0 here) is "any other value": the form is
    // then neither scaled nor moved.
    s.scale = store.get(QStringLiteral("N_ScaleDocument")).toInteger(1, 3).value_or(0);
    s.position = store.get(QStringLiteral("N_PositionDocument")).toInteger(1, 7).value_or(0);
    s.doublePrinting = store.get(QStringLiteral("N_DoublePrinting")).toLogical();
    s.enumeration = store.get(QStringLiteral("N_Enumeration")).toLogical();
    s.fontName = store.get(QStringLiteral("N_FontName")).toText();
    return s;
}

// Counts only the digits that directly follow the first point and stops at the first non-digit, so
// "3.5e2" gives 1.
int DecimalsOf(const QString& number) {
    const QString t = text::allTrim(number);
    const qsizetype point = t.indexOf(u'.');
    if (point < 0) return 0;
    int digits = 0;
    for (qsizetype i = point + 1; i < t.size() && t.at(i).isDigit(); ++i) ++digits;
    return digits;
}

ReportEngineDocument::ElementPtr CopyNumberElement(double offsetY, double width, const QString& fontName,
                                                   const QString& number) {
    auto e = std::make_shared<ReportEngineElement>();
    e->Type = ELEMENT_TEXT;
    e->OffsetX = 0;
    e->Height = 0.3;
    e->OffsetY = offsetY;
    e->Width = width;
    e->FontFace = fontName;
    e->FontSize = 0.25;
    e->VerticalAlign = ALIGN_MIDDLE;
    e->HorizontalAlign = ALIGN_CENTER;
    e->Text = QStringLiteral("Уникална номерация на екземплярите: ") + number;
    e->Radius = 0;
    e->ColorFG = gfx::rgb(0, 0, 0);
    return e;
}

bool PlaceOnSheet(ReportEngineDocument& document, const SheetSettings& s,
                  const std::function<QString()>& copyNumber) {
    // Called at most once per placement, because the two branches that ask for a number exclude
    // each other.
    const auto number = [&copyNumber] { return copyNumber ? copyNumber() : newDocumentId(); };
    // The live list: the second copy and the numbers added below are moved
    // with the rest in the last step.
    ReportEngineDocument::ElementList& elements = document.GetElements();
    const double PW = s.pageWidth, PH = s.pageHeight;
    const double L = s.left, R = s.right, T = s.top, B = s.bottom, G = s.gutter;

    // Scale.
    const double W0 = numberProperty(document, QStringLiteral("Width"));
    // Example with scale 2, PW 210, L 20, R 10, G 5: W = (210 - 20 - 10 - 5 - 0.1) / 10 = 17.49
    // cm. With W0 = 11.66 that gives k = 1.5, and a Height of 8 becomes 12. Scale 3 would give W =
    // (210 - 5) / 10 = 20.5.
    if ((s.scale == 2 || s.scale == 3) && W0 > 0) {
        const double W = s.scale == 2 ? (PW - L - R - G - 0.1) / 10 : (PW - G) / 10;
        const double H = numberProperty(document, QStringLiteral("Height")) * W / W0;
        const double k = W / W0;
        for (qsizetype i = 0; i < elements.size(); ++i)
            if (elements[i].second) scaleElement(*elements[i].second, k);
        document.SetProperty(QStringLiteral("Height"), text::numberText(H, 2));
        document.SetProperty(QStringLiteral("Width"), text::numberText(W, 2));
    }

    // Measure: from here on the size as the properties hold it.
    const double W = numberProperty(document, QStringLiteral("Width"));
    // The text is kept so the doubled height can be written with as many decimals as this one has.
    const QString heightText = document.GetProperty(QStringLiteral("Height")).value_or(QString());
    double H = text::val(heightText);

    // Two copies.
    bool doublePrint = false;
    if (s.doublePrinting) {
        // The form fits when it is at most half the printable height in centimetres: with PH 297,
        // T 10 and B 10 the limit is 277 / 20 = 13.85, and H = 13.85 still fits because of kSlack.
        if (H <= (PH - T - B) / 20 + kSlack) {
            // The count is taken before cloning, so the clones appended in this loop are not
            // cloned again.
            const qsizetype n = elements.size();
            for (qsizetype i = 0; i < n; ++i) {
                const auto [name, element] = elements[i];
                if (!element) continue;
                ReportEngineDocument::ElementPtr clone = element->GetClone();
                // With y pointing upwards, the clone sits directly above the first copy.
                clone->OffsetY += H;
                document.SetElement(name + kSecondCopySuffix, clone);
            }
            if (s.enumeration) {
                document.SetElement(kCopyNumberFirst, CopyNumberElement(0, W, s.fontName, number()));
                // The second number is created empty and then given the first one's text, so both
                // copies show the same number.
                document.SetElement(kCopyNumberSecond, CopyNumberElement(H, W, s.fontName, QString()));
                document.GetElement(kCopyNumberSecond)->Text = document.GetElement(kCopyNumberFirst)->Text;
            }
            // From here on, positioning treats the pair of copies as one form of twice the height.
            H = 2 * H;
            document.SetProperty(QStringLiteral("Height"), text::numberText(H, DecimalsOf(heightText)));
        } else {
            // This is reached only when two copies were asked for but the form is too tall for
            // both to fit on one sheet.
            doublePrint = true;
            if (s.enumeration)
                document.SetElement(kCopyNumberOnly, CopyNumberElement(0, W, s.fontName, number()));
        }
    }

    // Position.
    double X = 0, Y = 0;
    bool move = true;
    // Example at normal size with PW 210, L 20, R 10, G 5, W 15: left = 2.5, C = 2.5 + (17.5 - 15)
    // / 2 = 3.75, right = 20 - 15 = 5. With PH 297, T 10, B 10, H 12: top = 28.7 - 12 = 16.7,
    // middle = 1 + (27.7 - 12) / 2 = 8.85, bottom = 1.
    if (s.scale == 1) {
        const double C = (L + G) / 10 + ((PW - L - R - G) / 10 - W) / 2;
        const double top = (PH - T) / 10 - H;
        const double middle = B / 10 + ((PH - T - B) / 10 - H) / 2;
        const double bottom = B / 10;
        const double left = (L + G) / 10;
        const double right = (PW - R) / 10 - W;
        switch (s.position) {
            case 1:
                X = left, Y = top;
                break;
            case 2:
                X = C, Y = top;
                break;
            case 3:
                X = right, Y = top;
                break;
            case 4:
                X = C, Y = middle;
                break;
            case 5:
                X = left, Y = bottom;
                break;
            case 6:
                X = C, Y = bottom;
                break;
            case 7:
                X = right, Y = bottom;
                break;
            default:
                move = false;
                break;
        }
    } else if (s.scale == 2 || s.scale == 3) {
        // A stretched form already spans the width, so only its left edge is set: after gutter and
        // left margin for scale 2, after the gutter alone for scale 3.
        X = s.scale == 2 ? (G + L) / 10 : G / 10;
        switch (s.position) {
            case 1:
                Y = (PH - T) / 10 - H;
                break;
            case 2:
                Y = B / 10 + ((PH - T - B) / 10 - H) / 2;
                break;
            case 3:
                Y = B / 10;
                break;
            default:
                move = false;
                break;
        }
    } else {
        // A scale outside 1 to 3 (0 from fromSettings) leaves every element where it is.
        move = false;
    }
    // The offsets are added to the existing ones, so the elements keep their layout relative to
    // each other; the loop also covers the clones and copy numbers appended above.
    if (move)
        for (qsizetype i = 0; i < elements.size(); ++i)
            if (const ReportEngineDocument::ElementPtr& e = elements[i].second) {
                e->OffsetX += X;
                e->OffsetY += Y;
            }
    return doublePrint;
}
