#include "report/ReportEngineRender.h"

#include <algorithm>
#include <cmath>

#include "platform/fs/FileSystem.h"
#include "platform/gfx/Color.h"

namespace {

// A member counts as set when it is not empty: a colour or alignment of 0 is
// as good as none (black is never 0).
bool isSet(const std::optional<int>& v) {
    return v.has_value() && *v != 0;
}
bool isSet(const std::optional<double>& v) {
    return v.has_value() && *v != 0;
}
bool isSet(const std::optional<QString>& v) {
    return v.has_value() && !v->trimmed().isEmpty();
}

bool blankText(const QString& text) {
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') return false;
    return true;
}

bool positive(double v) {
    return std::isfinite(v) && v > 0;
}

// Whole pixels of a fractional bitmap side: a part of a pixel still gets one.
int wholePixels(double v) {
    return int(std::ceil(v - 1e-9));
}

// Largest whole number of cells of size `cell` in `extent`; a length that is a
// whole multiple in decimal cm stays one (0.6 / 0.2 is 2.9999999999999996).
double wholeCells(double extent, double cell) {
    return std::floor(extent / cell + 1e-9);
}

// A grid is a comb of strokes; a cell size that would need more than this many
// strokes in one direction is taken as a mistake in the template, not drawn.
constexpr double kMaxStrokes = 100000;

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

ReportEngineRender::ReportEngineRender(ReportEngineDocument* document, double pageWidth, double pageHeight,
                                       double previewStep, double printStep)
    : Document(document),
      PreviewQuality(previewStep != 0 ? 5 * previewStep : 25),
      PrintQuality(printStep != 0 ? 50 + 5 * printStep : 100),
      PageSizeX(pageWidth),
      PageSizeY(pageHeight) {}

ReportEngineRender::~ReportEngineRender() = default;

ReportEngineRender& ReportEngineRender::Create() {
    PS = std::make_unique<gfx::PresentationSpace>();
    PS->setDrawMode(gfx::DrawMode::Retain);
    return *this;
}

void ReportEngineRender::Destroy() {
    PS.reset();
    Bitmap = gfx::Bitmap();
}

void ReportEngineRender::SetDocument(ReportEngineDocument* document) {
    Document = document;
    Ready = false;
}

std::pair<double, double> ReportEngineRender::SetPageSize(double width, double height) {
    if (width != 0 || height != 0) {
        PageSizeX = width;
        PageSizeY = height;
        Ready = false;
    }
    return {PageSizeX, PageSizeY};
}

void ReportEngineRender::SetPreviewQuality(double step) {
    PreviewQuality = 5 * step;
    Ready = false;
}

void ReportEngineRender::SetPrintQuality(double step) {
    PrintQuality = 50 + 5 * step;
    Ready = false;
}

void ReportEngineRender::SetDevice(const gfx::Printer& printer) {
    if (!printer.isValid()) {
        SetDevice(nullptr);
        return;
    }
    Device = printer;
    Bitmap = gfx::Bitmap();
    makeSpace();
}

void ReportEngineRender::SetDevice(QWidget* window) {
    if (!window) {
        SetDevice(nullptr);
        return;
    }
    Device = QPointer<QWidget>(window);
    Bitmap = gfx::Bitmap();
    makeSpace();
}

void ReportEngineRender::SetDevice(std::nullptr_t) {
    Device = std::monostate{};
    makeSpace();
}

void ReportEngineRender::makeSpace() {
    if (const auto* printer = std::get_if<gfx::Printer>(&Device))
        PS = std::make_unique<gfx::PresentationSpace>(*printer);
    else if (const auto* window = std::get_if<QPointer<QWidget>>(&Device); window && *window)
        PS = std::make_unique<gfx::PresentationSpace>(window->data());
    else
        PS = std::make_unique<gfx::PresentationSpace>();
    PS->setDrawMode(gfx::DrawMode::Retain);
    Segment = 0;
    Ready = false;
}

bool ReportEngineRender::SaveImage(const QString& fileName, gfx::ImageFormat format, int quality) {
    if (Bitmap.isNull() || !Ready) return false;
    // The file layer writes a temporary file and renames it over the target,
    // so a failed write leaves an existing file as it was.
    const QByteArray bytes = Bitmap.encode(format, quality);
    return !bytes.isEmpty() && fs::writeAtomic(fileName, bytes);
}

bool ReportEngineRender::pageDrawable(bool printing) const {
    if (!positive(PageSizeX) || !positive(PageSizeY)) return false;
    if (const auto* printer = std::get_if<gfx::Printer>(&Device)) {
        const gfx::PaperSize paper = printer->paperSize();
        return paper.width > 0 && paper.height > 0;
    }
    if (printing) return false;  // the printable-area offsets come from a printer
    if (!positive(PageSizeX * PrintQuality) || !positive(PageSizeY * PrintQuality)) return false;
    if (std::holds_alternative<std::monostate>(Device))
        return positive(PageSizeX * PreviewQuality) && positive(PageSizeY * PreviewQuality);
    return true;
}

void ReportEngineRender::FitToPage() {
    if (const auto* printer = std::get_if<gfx::Printer>(&Device)) {
        const gfx::PaperSize paper = printer->paperSize();
        PS->setPage(QSizeF(paper.width, paper.height), gfx::Units::TenthMillimetres);
        return;
    }
    PS->setPage(QSizeF(PageSizeX * PrintQuality, PageSizeY * PrintQuality), gfx::Units::Pixels);
    if (const auto* window = std::get_if<QPointer<QWidget>>(&Device)) {
        const QSize size = *window ? (*window)->size() : QSize();
        PS->setViewport(QPointF(0, 0), QPointF(size.width(), size.height()));
    } else {
        PS->setViewport(QPointF(0, 0), QPointF(PageSizeX * PreviewQuality, PageSizeY * PreviewQuality));
    }
}

std::optional<gfx::Bitmap> ReportEngineRender::Render(bool printing) {
    const double leftBand = MarginLeft + Gutter;
    if (printing && std::holds_alternative<gfx::Printer>(Device)) PreviewQuality = PrintQuality = 100;
    const bool onBitmap = std::holds_alternative<std::monostate>(Device);

    if (!pageDrawable(printing)) {
        Ready = false;
        if (onBitmap) Bitmap = gfx::Bitmap();
        return std::nullopt;
    }
    if (!PS) {
        makeSpace();  // a renderer used without Create or SetDevice, or after Destroy
    }

    if (Ready && PS->segment(Segment)) {
        FitToPage();
        if (!PS->drawSegment(Segment)) return std::nullopt;
        return Bitmap;
    }

    // Full pass.
    Ready = true;
    if (onBitmap) {
        // The pass paints every pixel (the page fill covers the bitmap), so a
        // bitmap of the same size is painted over instead of being made anew:
        // a fresh page at 300 dpi is 35 MB of memory to map and clear.
        const int width = wholePixels(PageSizeX * PreviewQuality);
        const int height = wholePixels(PageSizeY * PreviewQuality);
        if (Bitmap.isNull() || Bitmap.width() != width || Bitmap.height() != height)
            Bitmap = gfx::Bitmap::create(width, height);
        if (Bitmap.isNull()) {
            Ready = false;
            return std::nullopt;
        }
        PS->bind(Bitmap);
    }
    FitToPage();
    if (Segment) PS->deleteSegment(Segment);  // only the newest pass is ever drawn again
    Segment = PS->openSegment();

    // The page in the background colour; the drawing colour is left alone.
    const gfx::AreaAttributes formerArea = PS->setAreaAttributes({gfx::rgb(255, 255, 255)});
    PS->box(at(0, 0), at(PageSizeX, PageSizeY), gfx::Fill::Fill);
    PS->setAreaAttributes(formerArea);

    double shiftX = 0, shiftY = 0;
    if (printing) {
        const gfx::PaperSize paper = std::get<gfx::Printer>(Device).paperSize();
        shiftX = paper.left / 100.0;
        shiftY = paper.bottom / 100.0;
    }
    if (Document) {
        // The live list, walked by index: pairs added while drawing are drawn too.
        ReportEngineDocument::ElementList& elements = Document->GetElements();
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const ReportEngineDocument::ElementPtr element = elements[i].second;
            if (!element) continue;
            const double x = element->OffsetX, y = element->OffsetY;
            if (printing) {
                element->OffsetX = x - shiftX;
                element->OffsetY = y - shiftY;
            }
            DrawElement(*element);
            if (printing) {
                element->OffsetX = x;
                element->OffsetY = y;
            }
        }
    }

    if (printing) {
        // The margins are the sheet's, like the elements' places: they are
        // moved by the printable-area offsets as the elements are, so that a
        // form standing on a margin line keeps its edge on paper.
        PS->setColor(gfx::rgb(255, 255, 255));
        PS->setAreaAttributes({gfx::rgb(255, 255, 255), gfx::AreaPattern::Solid, gfx::Mix::Overpaint});
        fillMarginBands(leftBand, shiftX, shiftY);
    } else {
        drawPreviewMarks(leftBand);
    }

    PS->closeSegment();
    if (!PS->drawSegment(Segment)) return std::nullopt;
    return Bitmap;
}

void ReportEngineRender::fillMarginBands(double L, double shiftX, double shiftY) {
    const double X = PageSizeX, Y = PageSizeY;
    const auto box = [&](double x1, double y1, double x2, double y2) {
        PS->box(at(x1 - shiftX, y1 - shiftY), at(x2 - shiftX, y2 - shiftY), gfx::Fill::Fill);
    };
    box(0, 0, L, Y - MarginTop);
    box(0, Y, X - MarginRight, Y - MarginTop);
    box(X - MarginRight, Y, X, MarginBottom);
    box(L, 0, X, MarginBottom);
}

void ReportEngineRender::drawPreviewMarks(double L) {
    using gfx::AreaPattern;
    const double PQ = PrintQuality;

    // Margin bands: a light pink cross-hatch, the rising lines ANDed with the
    // page so that what lies under them stays visible.
    PS->setColor(gfx::rgb(255, 224, 224));
    const gfx::AreaAttributes former = PS->areaAttributes();
    PS->setAreaAttributes({former.color, AreaPattern::HatchRising, gfx::Mix::And});
    fillMarginBands(L);
    PS->setAreaAttributes({former.color, AreaPattern::HatchFalling, former.mix});
    fillMarginBands(L);
    PS->setAreaAttributes(former);

    // The border of the printable area, one page unit outside the margin lines.
    PS->setLineAttributes({gfx::rgb(128, 128, 128), 1, gfx::LineType::Solid});
    PS->setColor(gfx::rgb(128, 128, 128));
    PS->box(QPointF(L * PQ - 1, MarginBottom * PQ - 1),
            QPointF((PageSizeX - MarginRight) * PQ, (PageSizeY - MarginTop) * PQ), gfx::Fill::Outline);

    if (Gutter == 0) return;
    PS->setColor(gfx::rgb(224, 192, 192));
    const gfx::AreaAttributes beforeGutter = PS->areaAttributes();
    PS->setAreaAttributes({beforeGutter.color, AreaPattern::ShallowRising, gfx::Mix::And});
    PS->box(at(0, 0), at(Gutter, PageSizeY), gfx::Fill::Fill);
    PS->setAreaAttributes({beforeGutter.color, AreaPattern::ShallowFalling, beforeGutter.mix});
    PS->box(at(0, 0), at(Gutter, PageSizeY), gfx::Fill::Fill);

    // Punch holes: white discs with a grey rim.
    PS->setAreaAttributes({gfx::rgb(255, 255, 255), AreaPattern::Solid, gfx::Mix::Overpaint});
    gfx::LineAttributes rim = PS->lineAttributes();
    rim.color = gfx::rgb(128, 128, 128);
    PS->setLineAttributes(rim);
    const double inner = PageSizeY - MarginTop - MarginBottom;
    const double radius = std::min(0.3, Gutter / 2.5) * PQ;
    PS->ellipse(at(Gutter / 2, MarginBottom + inner / 4), radius, radius, gfx::Fill::FillAndOutline);
    PS->ellipse(at(Gutter / 2, MarginBottom + 3 * inner / 4), radius, radius, gfx::Fill::FillAndOutline);
    PS->setAreaAttributes(beforeGutter);
    PS->line(at(Gutter, 0), at(Gutter, PageSizeY));
}

void ReportEngineRender::DrawElement(ReportEngineElement& element) {
    switch (element.Type) {
        case ELEMENT_TEXT:
            DrawText(element);
            break;
        case ELEMENT_FRAMED_TEXT:
            DrawRectangle(element);
            DrawText(element);
            break;
        case ELEMENT_RECTANGLE:
            DrawRectangle(element);
            break;
        case ELEMENT_ELLIPSE:
            DrawEllipse(element);
            break;
        case ELEMENT_LINE:
            DrawLine(element);
            break;
        case ELEMENT_PICTURE:
            DrawBitmap(element);
            DrawText(element);
            break;
        case ELEMENT_TABLE:
            DrawTable(element);
            break;
        case ELEMENT_GRID:
            DrawGrid(element);
            break;
        default:
            break;
    }
}

gfx::LineAttributes ReportEngineRender::setBorder(const ReportEngineElementBorder& border) {
    gfx::LineAttributes line;  // everything else at the graphics layer's defaults
    if (border.Color) line.color = *border.Color;
    line.width = border.Width.value_or(0) * PrintQuality;
    line.type = gfx::LineType(border.Pattern.value_or(0));
    return PS->setLineAttributes(line);
}

void ReportEngineRender::DrawText(ReportEngineElement& e) {
    if (blankText(e.Text)) return;
    if (e.Text.contains(kCrLf)) {
        DrawMultilineText(e);
        return;
    }
    const int horizontal = e.HorizontalAlign.value_or(0);
    const int vertical = e.VerticalAlign.value_or(0);
    const int sum = horizontal + vertical;
    const double PQ = PrintQuality;

    if (isSet(e.ColorFG)) PS->setColor(*e.ColorFG);

    // A font is a plain value in the graphics layer: one serves every target.
    e.Font.reset();
    gfx::Font font;
    if (e.FontFace) font.family = *e.FontFace;
    font.height = e.FontSize.value_or(0) * PQ;
    font.setBold(e.Bold);
    font.italic = e.Italic;
    font.underline = e.Underline;
    e.Font = font;
    PS->setFont(font);

    gfx::HAlign h = gfx::HAlign::Left;
    if (horizontal == ALIGN_CENTER || horizontal == ALIGN_SPREAD || horizontal == 128)
        h = gfx::HAlign::Center;
    else if (horizontal == ALIGN_RIGHT)
        h = gfx::HAlign::Right;
    gfx::VAlign v = gfx::VAlign::Baseline;
    if (vertical == ALIGN_TOP)
        v = gfx::VAlign::Top;
    else if (vertical == ALIGN_MIDDLE)
        v = gfx::VAlign::Middle;
    PS->setTextAlignment(h, v);

    const double ml = e.GetMargin(SIDE_LEFT).value_or(0), mr = e.GetMargin(SIDE_RIGHT).value_or(0);
    const double mt = e.GetMargin(SIDE_TOP).value_or(0), mb = e.GetMargin(SIDE_BOTTOM).value_or(0);
    const double X = e.OffsetX, Y = e.OffsetY, W = e.Width, H = e.Height;

    if (horizontal != ALIGN_SPREAD) {
        std::optional<QPointF> anchor;
        switch (sum) {
            case 9:
                anchor = QPointF(X + ml, Y + H - mt);
                break;
            case 10:
                anchor = QPointF(X + W / 2, Y + H - mt);
                break;
            case 12:
                anchor = QPointF(X + W - mr, Y + H - mt);
                break;
            case 17:
                anchor = QPointF(X + ml, Y + H / 2);
                break;
            case 18:
                anchor = QPointF(X + W / 2, Y + H / 2);
                break;
            case 20:
                anchor = QPointF(X + W - mr, Y + H / 2);
                break;
            case 33:
                anchor = QPointF(X + ml, Y + mb);
                break;
            case 34:
                anchor = QPointF(X + W / 2, Y);
                break;
            case 36:
                anchor = QPointF(X + W - mr, Y + mb);
                break;
            default:
                break;
        }
        if (anchor) PS->text(QPointF(anchor->x() * PQ, anchor->y() * PQ), e.Text);
        return;
    }

    double y = 0;
    switch (sum) {
        case 72:
            y = (Y + H - mt) * PQ;
            break;
        case 80:
            y = Y * PQ + H * PQ / 2;
            break;
        case 96:
            y = (Y + mb) * PQ;
            break;
        default:
            return;
    }
    const qsizetype n = e.Text.size();
    for (qsizetype i = 1; i <= n; ++i) {
        const double x = (X + ml + (W - mr - ml) * (double(i) - 0.5) / double(n)) * PQ;
        PS->text(QPointF(x, y), e.Text.mid(i - 1, 1));
    }
}

void ReportEngineRender::DrawMultilineText(ReportEngineElement& e) {
    const QString original = e.Text;
    const double y0 = e.OffsetY;
    // Only CR LF breaks a line; a lone CR or LF stays in its line, and a
    // trailing CR LF leaves an empty last line.
    const QStringList lines = original.split(kCrLf);
    const double n = double(lines.size());
    const double size = e.FontSize.value_or(0);
    const int vertical = e.VerticalAlign.value_or(0);
    for (qsizetype i = 1; i <= lines.size(); ++i) {
        e.Text = lines[i - 1];
        switch (vertical) {
            case ALIGN_TOP:
                e.OffsetY = y0 - double(i - 1) * size;
                break;
            case ALIGN_MIDDLE:
                e.OffsetY = y0 - size * (double(i) - (n + 1) / 2);
                break;
            case ALIGN_BOTTOM:
                e.OffsetY = y0 - size * (double(i) - n);
                break;
            default:
                e.OffsetY = y0;
                break;
        }
        DrawText(e);
    }
    e.OffsetY = y0;
    e.Text = original;
}

void ReportEngineRender::DrawRectangle(ReportEngineElement& e) {
    const QPointF lowerLeft = at(e.OffsetX, e.OffsetY);
    const QPointF upperRight = at(e.OffsetX + e.Width, e.OffsetY + e.Height);
    // The graphics layer rounds a corner by an ellipse given by its full axes.
    const double axis = 2 * e.Radius * PrintQuality;
    const QSizeF rounding(axis, axis);
    if (isSet(e.ColorBG)) {
        PS->setColor(*e.ColorBG);
        PS->box(lowerLeft, upperRight, gfx::Fill::Fill, rounding);
    }
    if (e.Border) {
        const gfx::LineAttributes former = setBorder(*e.Border);
        PS->box(lowerLeft, upperRight, gfx::Fill::Outline, rounding);
        PS->setLineAttributes(former);
        return;
    }
    const double X = e.OffsetX, Y = e.OffsetY, W = e.Width, H = e.Height;
    auto edge = [&](const std::optional<ReportEngineElementBorder>& border, QPointF from, QPointF to) {
        if (!border) return;
        const gfx::LineAttributes former = setBorder(*border);
        PS->line(from, to);
        PS->setLineAttributes(former);
    };
    edge(e.BorderTop, at(X, Y + H), at(X + W, Y + H));
    edge(e.BorderBottom, at(X, Y), at(X + W, Y));
    edge(e.BorderLeft, at(X, Y), at(X, Y + H));
    edge(e.BorderRight, at(X + W, Y), at(X + W, Y + H));
}

void ReportEngineRender::DrawEllipse(ReportEngineElement& e) {
    const QPointF center = at(e.OffsetX + e.Width / 2, e.OffsetY + e.Height / 2);
    const double rx = e.Width / 2 * PrintQuality, ry = e.Height / 2 * PrintQuality;
    if (isSet(e.ColorBG)) {
        PS->setColor(*e.ColorBG);
        PS->ellipse(center, rx, ry, gfx::Fill::Fill);
    }
    if (e.Border) {
        const gfx::LineAttributes former = setBorder(*e.Border);
        PS->ellipse(center, rx, ry, gfx::Fill::Outline);
        PS->setLineAttributes(former);
    }
}

void ReportEngineRender::DrawLine(ReportEngineElement& e) {
    std::optional<gfx::LineAttributes> former;
    if (e.Border)
        former = setBorder(*e.Border);
    else if (isSet(e.ColorFG))
        PS->setColor(*e.ColorFG);
    PS->line(at(e.OffsetX, e.OffsetY), at(e.OffsetX + e.Width, e.OffsetY + e.Height));
    if (former) PS->setLineAttributes(*former);
}

void ReportEngineRender::DrawBitmap(ReportEngineElement& e) {
    if (!e.Image.has_value()) return;
    std::shared_ptr<gfx::Bitmap> picture;
    if (const auto* name = std::any_cast<QString>(&e.Image)) {
        if (name->trimmed().isEmpty()) return;
        gfx::Bitmap loaded = gfx::Bitmap::load(*name, gfx::rgb(255, 0, 255));
        // A file that cannot be read keeps its name, so nothing stands in for
        // the picture and a later pass tries again.
        if (loaded.isNull()) return;
        picture = std::make_shared<gfx::Bitmap>(loaded);
        e.Image = picture;
    } else if (const auto* shared = std::any_cast<std::shared_ptr<gfx::Bitmap>>(&e.Image)) {
        picture = *shared;
    } else if (const auto* plain = std::any_cast<gfx::Bitmap>(&e.Image)) {
        picture = std::make_shared<gfx::Bitmap>(*plain);
    }
    if (!picture || picture->isNull()) return;
    PS->drawBitmap(*picture, at(e.OffsetX, e.OffsetY), at(e.OffsetX + e.Width, e.OffsetY + e.Height));
}

void ReportEngineRender::DrawTable(ReportEngineElement& table) {
    double x = table.OffsetX;
    DrawRectangle(table);
    for (const ReportEngineElement::ElementPtr& h : table.Headers) {
        if (!h) continue;
        h->Width = h->Width * table.Width;
        h->OffsetX = x;
        h->OffsetY = table.OffsetY + table.Height - h->Height;
        DrawRectangle(*h);
        DrawText(*h);
        x += h->Width;
        h->Width = h->Width / table.Width;
    }
    // The rows hang below the first header; without one there is nothing to
    // measure them from.
    if (table.Headers.isEmpty() || !table.Headers.front()) return;
    double y = table.OffsetY + table.Height - table.Headers.front()->Height - 1 / PrintQuality;
    for (const QList<ReportEngineElement::ElementPtr>& row : table.Rows) {
        x = table.OffsetX;
        double rowHeight = 0;
        bool first = true;
        for (const ReportEngineElement::ElementPtr& c : row) {
            if (c && (first || c->Height > rowHeight)) rowHeight = c->Height;
            if (c) first = false;
        }
        y -= rowHeight;
        for (qsizetype j = 0; j < row.size(); ++j) {
            const ReportEngineElement::ElementPtr& c = row[j];
            if (!c) continue;
            const ReportEngineElement* header = j < table.Headers.size() ? table.Headers[j].get() : nullptr;
            if (c->Type == 0) c->Type = ELEMENT_FRAMED_TEXT;
            if (header) {
                if (c->Width == 0) c->Width = header->Width;
                if (!isSet(c->ColorFG)) c->ColorFG = header->ColorFG;
                if (!isSet(c->ColorBG)) c->ColorBG = header->ColorBG;
                if (!isSet(c->HorizontalAlign)) c->HorizontalAlign = header->HorizontalAlign;
                if (!isSet(c->VerticalAlign)) c->VerticalAlign = header->VerticalAlign;
                if (!isSet(c->FontSize)) c->FontSize = header->FontSize;
                if (!isSet(c->FontFace)) c->FontFace = header->FontFace;
            }
            if (y < table.OffsetY) break;  // this row and every later one lie below the table
            c->Width = c->Width * table.Width;
            c->OffsetX = x;
            c->OffsetY = y;
            DrawElement(*c);
            x += c->Width;
            c->Width = c->Width / table.Width;
        }
    }
}

void ReportEngineRender::DrawGrid(ReportEngineElement& e) {
    std::optional<gfx::LineAttributes> former;
    if (e.Border) former = setBorder(*e.Border);
    if (isSet(e.ColorFG)) PS->setColor(*e.ColorFG);
    const double X = e.OffsetX, Y = e.OffsetY, W = e.Width, H = e.Height, R = e.Radius;
    // A cell size of 0 (or one that would need an absurd number of strokes)
    // gives no comb at all.
    if (R != 0 && std::isfinite(R)) {
        const double columns = wholeCells(W, R), rows = wholeCells(H, R);
        if (std::abs(columns) <= kMaxStrokes && std::abs(rows) <= kMaxStrokes) {
            for (int i = W != 0 ? 0 : 1; i <= int(columns); ++i)
                PS->line(at(X + i * R, Y), at(X + i * R, Y + H));
            for (int i = H != 0 ? 0 : 1; i <= int(rows); ++i)
                PS->line(at(X, Y + i * R), at(X + W, Y + i * R));
        }
    }
    if (former) PS->setLineAttributes(*former);
}
