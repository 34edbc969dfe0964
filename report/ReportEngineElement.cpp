/*
 * Tears an element down, resolves per-side margins and border widths, and copies an element.
 * GetMargin and GetBorder both take a side's own value first and fall back to the shared Margin or
 * Border. GetClone copies the drawable members one by one, so Font, Headers and Rows keep the
 * empty defaults of a fresh element.
 */
#include "report/ReportEngineElement.h"

// The parent is moved in, so the caller's std::any is left valid but unspecified.
ReportEngineElement::ReportEngineElement(std::any parent) : Parent(std::move(parent)) {}

void ReportEngineElement::Destroy() {
    Headers.clear();
    Rows.clear();
    // A file name is not a loaded picture; only a loaded picture is released.
    if (Image.has_value() && Image.type() != typeid(QString)) Image.reset();
    Font.reset();
}

std::optional<double> ReportEngineElement::GetMargin(int side) const {
    // Example: MarginTop 0 and Margin 0.5 give 0.5 for SIDE_TOP; MarginTop 0.2 gives 0.2; side
    // code 2 gives nothing.
    double own = 0;
    switch (side) {
        case SIDE_TOP:
            own = MarginTop;
            break;
        case SIDE_BOTTOM:
            own = MarginBottom;
            break;
        case SIDE_LEFT:
            own = MarginLeft;
            break;
        case SIDE_RIGHT:
            own = MarginRight;
            break;
        default:
            return std::nullopt;
    }
    // 0 counts as not set, so a side margin of 0 never overrides Margin.
    return own != 0 ? own : Margin;
}

double ReportEngineElement::GetBorder(int side) const {
    // A pointer into the member avoids copying the optional border.
    const std::optional<ReportEngineElementBorder>* own = nullptr;
    switch (side) {
        case SIDE_TOP:
            own = &BorderTop;
            break;
        case SIDE_BOTTOM:
            own = &BorderBottom;
            break;
        case SIDE_LEFT:
            own = &BorderLeft;
            break;
        case SIDE_RIGHT:
            own = &BorderRight;
            break;
        default:
            return 0;
    }
    // A side's own border wins even when its Width is nothing: BorderTop without width and Border
    // width 0.1 give 0 for SIDE_TOP, not 0.1.
    if (own->has_value()) return (*own)->Width.value_or(0);
    if (Border.has_value()) return Border->Width.value_or(0);
    return 0;
}

ReportEngineElement::ElementPtr ReportEngineElement::GetClone() const {
    auto clone = std::make_shared<ReportEngineElement>();
    clone->Type = Type;
    clone->PositionType = PositionType;
    clone->Text = Text;
    clone->ColorFG = ColorFG;
    clone->ColorBG = ColorBG;
    // Borders are held by value, so the clone's are objects of its own.
    clone->BorderTop = BorderTop;
    clone->BorderLeft = BorderLeft;
    clone->BorderBottom = BorderBottom;
    clone->BorderRight = BorderRight;
    clone->Border = Border;
    clone->Margin = Margin;
    clone->MarginTop = MarginTop;
    clone->MarginLeft = MarginLeft;
    clone->MarginBottom = MarginBottom;
    clone->MarginRight = MarginRight;
    clone->Width = Width;
    clone->Height = Height;
    clone->OffsetX = OffsetX;
    clone->OffsetY = OffsetY;
    clone->FontFace = FontFace;
    clone->FontSize = FontSize;
    clone->Bold = Bold;
    clone->Italic = Italic;
    clone->Underline = Underline;
    clone->HorizontalAlign = HorizontalAlign;
    clone->VerticalAlign = VerticalAlign;
    // Copying the std::any copies what it holds, so the clone gets the same file name or the same
    // picture pointer.
    clone->Image = Image;
    clone->Radius = Radius;
    clone->Parent = Parent;
    return clone;
}
