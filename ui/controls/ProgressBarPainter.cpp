/*
 * Computes the settled look of a progress bar and paints one picture of it. settleStyle, gradient
 * and settleBlockValues turn the requested flags and sizes into a concrete style, per-line XP
 * gradient colours and block geometry, which a Snapshot carries. paint reads only that snapshot
 * and takes one of two branches: the XP look (rounded frame, gradient lines cut into blocks by
 * background lines) or the classic look (bevelled frame, filled boxes). picture runs paint on a
 * fresh bitmap. The helpers at the top fix the numeric rules: points truncate, rounding sends
 * halves away from zero, and division by zero gives 0.
 */
#include "ui/controls/ProgressBarPainter.h"

#include <QColor>
#include <cmath>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"

namespace {

// Int of the run time: truncation toward zero.
double intOf(double x) {
    return std::trunc(x);
}

// Round of the run time: halves away from zero.
double roundOf(double x) {
    return std::round(x);
}

// A quotient whose divisor is zero is 0.
double quotient(double a, double b) {
    return b == 0 ? 0 : a / b;
}

// A drawing point; coordinates that are not whole are truncated toward zero.
QPointF pt(double x, double y) {
    return QPointF(intOf(x), intOf(y));
}

struct Channels {
    double r = 0, g = 0, b = 0;
};

// Splits a colour number into red, green and blue as doubles, so that gradient and fade arithmetic
// can keep fractions until colorOf truncates them.
Channels channelsOf(int color) {
    const QColor c = gfx::toQColor(color);
    return {double(c.red()), double(c.green()), double(c.blue())};
}

int colorOf(const Channels& c) {
    return gfx::rgb(int(intOf(c.r)), int(intOf(c.g)), int(intOf(c.b)));
}

}  // namespace

// --- the rules of the look ---------------------------------------------------------------------

int ProgressBarPainter::settleStyle(int style, int w, int h, bool windowsXp) {
    // A square window counts as vertical because the test is a strict w > h.
    const int shape = w > h ? Horizontal : Vertical;
    // AutoStyle replaces every other flag. For example, style 1 on a 100 x 20 window without XP
    // becomes ClassicLook 4 + Horizontal 32 = 36.
    if (hasFlag(style, AutoStyle)) style = (windowsXp ? XpLook : ClassicLook) + shape;
    if (hasFlag(style, Horizontal) && hasFlag(style, Vertical))
        style -= shape == Horizontal ? Vertical : Horizontal;
    if (!hasFlag(style, Horizontal) && !hasFlag(style, Vertical)) style += shape;
    // When both looks are asked for, the XP look wins.
    if (hasFlag(style, XpLook) && hasFlag(style, ClassicLook)) style -= ClassicLook;
    if (!hasFlag(style, XpLook) && !hasFlag(style, ClassicLook)) style += windowsXp ? XpLook : ClassicLook;
    // Whatever was asked for, a settled style has one look and one orientation.
    Q_ASSERT(hasFlag(style, XpLook) != hasFlag(style, ClassicLook));
    Q_ASSERT(hasFlag(style, Horizontal) != hasFlag(style, Vertical));
    return style;
}

std::vector<int> ProgressBarPainter::gradient(int thickness, int style, const std::array<int, 4>& fg,
                                              int bgColor) {
    std::vector<int> out;
    // The gradient covers thickness - 6 lines. A thickness of 6 or less, or a style without the XP
    // look, gives an empty vector.
    const int t = thickness - 6;
    if (!hasFlag(style, XpLook) || t <= 0) return out;
    const Channels c1 = channelsOf(fg[0]), c2 = channelsOf(fg[1]), c3 = channelsOf(fg[2]),
                   c4 = channelsOf(fg[3]);
    // For t = 10: a = 2, b = 6, c = 8. Segment A then fills entries 0..2, B fills 3..6, C fills
    // 7..8 and D fills 9, which is 10 entries.
    const int a = int(intOf(0.2 * t));
    const int b = int(intOf(0.6 * t));
    const int c = int(intOf(0.8 * t));
    out.reserve(size_t(t));

    // One segment: from `from` towards `to` in `count` steps, the value moved
    // by repeated subtraction before each entry.
    auto segment = [&out](Channels v, const Channels& from, const Channels& to, int count) {
        if (count <= 0) return v;
        const Channels d{(from.r - to.r) / count, (from.g - to.g) / count, (from.b - to.b) / count};
        for (int i = 0; i < count; ++i) {
            v.r -= d.r;
            v.g -= d.g;
            v.b -= d.b;
            out.push_back(colorOf(v));
        }
        return v;
    };
    // A: entries 0 .. a, from c4 towards c3.
    const Channels afterA = segment(c4, c4, c3, qMin(a, t - 1) + 1);
    // B: entries a + 1 .. b, all as A left the value.
    for (int i = a + 1; i <= b && i < t; ++i) out.push_back(colorOf(afterA));
    // C: entries b + 1 .. c, from c3 towards c2; D: c + 1 .. t - 1, from c2 towards c1.
    segment(c3, c3, c2, qMin(c, t - 1) - b);
    segment(c2, c2, c1, t - 1 - c);
    // Pads or trims the vector to exactly t entries, repeating the last colour, so that the paint
    // loop can index every line up to t - 1.
    out.resize(size_t(t), out.empty() ? 0 : out.back());

    if (hasFlag(style, XpFade)) {
        const Channels bg = channelsOf(bgColor);
        // Fades k = t / 3 lines (truncated) at each edge. With t = 10, k = 3: entries 0 and 9 get
        // f = 1/3, so one third of their own colour and two thirds background; entries 2 and 7 get
        // f = 1 and keep their colour.
        const int k = int(intOf(t / 3.0));
        auto fade = [&bg](int color, double f) {
            const Channels own = channelsOf(color);
            return colorOf(
                {f * own.r + (1 - f) * bg.r, f * own.g + (1 - f) * bg.g, f * own.b + (1 - f) * bg.b});
        };
        for (int i = 1; i <= k; ++i) {
            const double f = double(i) / k;
            out[size_t(i - 1)] = fade(out[size_t(i - 1)], f);
            out[size_t(t - i)] = fade(out[size_t(t - i)], f);
        }
    }
    return out;
}

ProgressBarPainter::BlockValues ProgressBarPainter::settleBlockValues(int style, QSize size, BlockValues v) {
    // With an empty size, the given values come back unchanged, even if some are unset.
    if (size.isEmpty()) return v;
    const bool xp = hasFlag(style, XpLook);
    const int length = hasFlag(style, Horizontal) ? size.width() : size.height();
    if (!v.count) v.count = xp ? 44 : 24;
    // The gap is 0 when the length is shorter than the count, 1 when it is shorter than twice the
    // count, and 2 otherwise.
    if (!v.dist) v.dist = length < *v.count ? 0 : (length < 2 * *v.count ? 1 : 2);
    if (!v.size) {
        const int allowance = xp ? 7 : 4;
        // Worked example for an XP horizontal bar 200 wide: count 44 and dist 2, size = round(193
        // / 44) - 2 = 2, then count = int(195 / 4) = 48.
        v.size = int(roundOf(quotient(length - allowance, *v.count))) - *v.dist;
        // The count is recomputed so that blocks of the computed size plus gaps fit into the
        // length minus the allowance.
        v.count = int(intOf(quotient(length - allowance + *v.dist, *v.size + *v.dist)));
    }
    Q_ASSERT(v.size && v.dist && v.count);
    return v;
}

QString ProgressBarPainter::percentText(double share) {
    // A share of 0.125 gives round(12.5) = 13, shown as "13%".
    return QString::number(qint64(roundOf(100 * share))) + u'%';
}

// --- painting ---------------------------------------------------------------------------------

QImage ProgressBarPainter::picture(const Snapshot& s) {
    gfx::Bitmap bitmap = gfx::Bitmap::create(s.size.width(), s.size.height());
    {
        // The inner scope ends the presentation space's life before the bitmap's image is taken.
        gfx::PresentationSpace ps(bitmap);
        paint(ps, s);
    }
    return bitmap.image();
}

void ProgressBarPainter::paint(gfx::PresentationSpace& ps, const Snapshot& s) {
    using gfx::Fill;
    using gfx::rgb;
    const double w = s.size.width();
    const double h = s.size.height();
    const bool horizontal = hasFlag(s.style, Horizontal);
    const bool xp = hasFlag(s.style, XpLook);
    const bool continuous = hasFlag(s.style, Continuous);
    const double length = horizontal ? w : h;
    // Equal minimum and maximum give a share of 0, so an empty bar is drawn instead of dividing by
    // zero.
    const double share = quotient(s.displayed - s.minimum, s.maximum - s.minimum);
    const int bs = s.blockSize;
    const int bd = s.blockDist;
    const int bc = s.blockCount;
    // n is the number of lit blocks. For 48 blocks at share 0.5, n = 24.
    const int n = int(roundOf(bc * share));
    const double filled = (length - (xp ? 7 : 4)) * share;
    // The pixel extent of n blocks with the n - 1 gaps between them: for bs = 2, bd = 2 and n =
    // 24, that is 4 * 24 - 2 = 94.
    const double blocks = double(bs + bd) * n - bd;
    const double spare = length - double(bc) * bs - double(bc - 1) * bd;
    // Centres the run of all bc blocks within the room they leave over. For length 200, bc = 48
    // and bs = bd = 2, spare = 200 - 96 - 94 = 10, and the XP horizontal offset is int(3 / 2) - 1
    // = 0.
    const double offset =
        xp ? (horizontal ? intOf((spare - 7) / 2) - 1 : intOf((spare - 7) / 2)) : intOf((spare - 4) / 2);

    auto fillBox = [&ps](QPointF a, QPointF b, QSizeF rounding = QSizeF(0, 0)) {
        ps.box(a, b, Fill::Fill, rounding);
    };
    auto line = [&ps](QPointF a, QPointF b) { ps.line(a, b); };
    // Both label passes draw at this same point, so the white copy lies exactly over the dark one.
    const QPointF anchor = pt(w / 2 + 1, h / 2 - 1);
    const QString label = percentText(share);
    ps.setTextAlignment(gfx::HAlign::Center, gfx::VAlign::Middle);

    if (xp) {
        // The four corner squares are filled with the parent's background first, so the rounded
        // box drawn next leaves the parent colour showing outside its curves.
        ps.setColor(s.parentBg);
        fillBox(pt(0, 0), pt(8, 8));
        fillBox(pt(w, 0), pt(w - 8, 8));
        fillBox(pt(w, h), pt(w - 8, h - 8));
        fillBox(pt(0, h), pt(8, h - 8));
        ps.setColor(s.bgColor);
        fillBox(pt(0, 0), pt(w - 1, h - 1), QSizeF(8, 8));
        ps.setColor(rgb(239, 239, 239));
        fillBox(pt(2, h - 3), pt(3, h - 4));
        fillBox(pt(2, 1), pt(3, 2));
        fillBox(pt(w - 3, h - 3), pt(w - 2, h - 4));
        fillBox(pt(w - 3, 1), pt(w - 2, 2));
        ps.box(pt(2, 1), pt(w - 2, h - 3), Fill::Outline);
        ps.setColor(rgb(190, 190, 190));
        fillBox(pt(1, h - 2), pt(2, h - 3));
        line(pt(1, h - 3), pt(1, 2));
        line(pt(3, h - 2), pt(w - 3, h - 2));
        ps.setColor(rgb(172, 171, 167));
        line(pt(0, 1), pt(1, 0));
        line(pt(w - 1, 1), pt(w - 2, 0));
        line(pt(0, h - 2), pt(1, h - 1));
        line(pt(w - 1, h - 2), pt(w - 2, h - 1));
        ps.setColor(rgb(127, 126, 125));
        line(pt(0, 2), pt(2, 0));
        line(pt(w - 1, 2), pt(w - 3, 0));
        line(pt(0, h - 3), pt(2, h - 1));
        line(pt(w - 1, h - 3), pt(w - 3, h - 1));
        ps.setColor(rgb(104, 104, 104));
        line(pt(0, 3), pt(0, h - 3));
        line(pt(w - 1, 3), pt(w - 1, h - 3));
        line(pt(3, 0), pt(w - 3, 0));
        line(pt(3, h - 1), pt(w - 3, h - 1));

        const std::vector<int> empty;
        // With no gradient in the snapshot, no bar lines are drawn, only the frame and the label.
        const std::vector<int>& g = s.gradient ? *s.gradient : empty;
        const int t = int(g.size());
        for (int i = 0; i < t; ++i) {
            if (horizontal) {
                ps.setColor(g[size_t(i)]);
                if (continuous)
                    line(pt(4, 3 + i), pt(filled + 4, 3 + i));
                else
                    line(pt(offset + 4, 3 + i), pt(offset + blocks + 4, 3 + i));
            } else {
                // A vertical bar uses the gradient in reverse order, so its first entry lands on
                // the last column.
                ps.setColor(g[size_t(t - 1 - i)]);
                if (continuous)
                    line(pt(3 + i, 3), pt(3 + i, filled + 3));
                else
                    line(pt(3 + i, offset + 3), pt(3 + i, offset + blocks + 3));
            }
        }
        if (!continuous) {
            // For each lit block k, draws bd background lines ending at offset + 4 + k(bs + bd),
            // which cuts the continuous gradient lines into separate blocks.
            ps.setColor(s.bgColor);
            for (int k = 0; k < n; ++k) {
                for (int j = 1; j <= bd; ++j) {
                    if (horizontal) {
                        const double x = offset + 4 + double(k) * (bs + bd) - bd + j;
                        line(pt(x, 3), pt(x, h - 4));
                    } else {
                        const double y = offset + 3 + double(k) * (bs + bd) - bd + j;
                        line(pt(3, y), pt(w - 3, y));
                    }
                }
            }
        }
        if (s.percent) {
            ps.setColor(rgb(0, 0, 0));
            if (!horizontal)
                ps.setFont(gfx::Font::ofPoints(QStringLiteral("Arial"), qMin(roundOf(w / 4), 8.0)));
            // The label is drawn in black over the whole bar. In continuous mode it is drawn again
            // in white, clipped to the filled part, so it reads against both fill and background.
            ps.text(anchor, label);
            if (continuous) {
                if (horizontal)
                    ps.addClipBox(pt(4, 3), pt(filled + 4, h - 4));
                else
                    ps.addClipBox(pt(4, 3), pt(w - 4, filled + 3));
                ps.setColor(rgb(255, 255, 255));
                ps.text(anchor, label);
                ps.clearClip();
            }
        }
        return;
    }

    // The classic look.
    ps.setColor(rgb(255, 255, 255));
    line(pt(0, 0), pt(w - 1, 0));
    line(pt(w - 1, 0), pt(w - 1, h - 1));
    ps.setColor(s.bgColor);
    fillBox(pt(2, 2), pt(w - 3, h - 3));
    ps.setColor(rgb(128, 128, 128));
    line(pt(w - 1, h - 1), pt(0, h - 1));
    line(pt(0, h - 1), pt(0, 0));
    ps.setColor(rgb(204, 204, 204));
    line(pt(1, 1), pt(w - 2, 1));
    line(pt(w - 2, 1), pt(w - 2, h - 2));
    ps.setColor(rgb(0, 0, 255));
    line(pt(w - 2, h - 2), pt(1, h - 2));
    line(pt(1, h - 2), pt(1, 1));

    ps.setColor(s.fgColor1);
    if (horizontal) {
        if (continuous) {
            fillBox(pt(2, 2), pt(2 + filled, h - 3));
        } else {
            for (int k = 0; k < n; ++k) {
                const double x0 = 2 + offset + double(k) * (bs + bd);
                fillBox(pt(x0, 3), pt(x0 + bs - 1, h - 4));
            }
        }
    } else {
        if (continuous) {
            fillBox(pt(2, 2), pt(w - 3, 2 + filled));
        } else {
            for (int k = 0; k < n; ++k) {
                const double y0 = 2 + offset + double(k) * (bs + bd);
                fillBox(pt(3, y0), pt(w - 4, y0 + bs - 1));
            }
        }
    }
    if (s.percent) {
        ps.setColor(rgb(64, 64, 64));
        gfx::Font font =
            horizontal ? ps.font() : gfx::Font::ofPoints(QStringLiteral("Arial"), qMin(roundOf(w / 4), 8.0));
        font.setBold(true);
        ps.setFont(font);
        ps.text(anchor, label);
        // The white copy of the label is clipped to the lit extent: the fill length in continuous
        // mode, or n whole block steps otherwise.
        const double reach = continuous ? filled : double(n) * (bs + bd);
        if (horizontal)
            ps.addClipBox(pt(2, 2), pt(2 + reach, h - 3));
        else
            ps.addClipBox(pt(2, 2), pt(w - 3, 2 + reach));
        ps.setColor(rgb(255, 255, 255));
        ps.text(anchor, label);
        ps.clearClip();
    }
}
