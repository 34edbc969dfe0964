#pragma once
// ProgressBarPainter: the look of a progress bar and the drawing of one
// picture of it from a snapshot of its state (bounds, displayed position,
// style, colours, block values, gradient, size). Pure: no widget, no thread,
// no lock. The bar's paint thread hands it a snapshot taken under the bar's
// mutex; tests hand it one directly.
//
// Looks (style flags, added together): 1 automatic (at create: the XP look on
// Windows XP, else the classic look, horizontal when wider than high, dropping
// every other flag); 2 XP look (green blocks with a gradient in a rounded grey
// frame); 4 classic look (navy blocks in a sunken frame); 8 XP gradient fading
// into the background; 16 continuous fill instead of blocks; 32 horizontal;
// 64 vertical.

#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/PresentationSpace.h"

class ProgressBarPainter {
  public:
    enum StyleFlag {
        AutoStyle = 1,
        XpLook = 2,
        ClassicLook = 4,
        XpFade = 8,
        Continuous = 16,
        Horizontal = 32,
        Vertical = 64
    };

    // Flag f is in a style when f is not 0 and all its bits are set.
    static bool hasFlag(int style, int flag) { return flag != 0 && (style & flag) == flag; }
    // The style that create settles for a window of w x h.
    static int settleStyle(int style, int w, int h, bool windowsXp);
    // The XP gradient, one colour number per pixel line across a bar of the
    // given thickness, from the four bar colours and the background (empty
    // unless the style has the XP look).
    static std::vector<int> gradient(int thickness, int style, const std::array<int, 4>& fgColors,
                                     int bgColor);

    // Block size, gap and count; nothing is unset.
    struct BlockValues {
        std::optional<int> size;
        std::optional<int> dist;
        std::optional<int> count;
    };
    // The block values of a bar of that style and size: the ones given are
    // kept, the unset ones computed (a given size also keeps the count). An
    // empty size settles nothing.
    static BlockValues settleBlockValues(int style, QSize size, BlockValues given);

    // "50%": Round(100 p) and a percent sign.
    static QString percentText(double share);

    // What one picture shows.
    struct Snapshot {
        double minimum = 0;
        double maximum = 0;
        double current = 0;
        double displayed = 0;
        int style = 0;
        int bgColor = 0;
        int fgColor1 = 0;
        int parentBg = 0;
        int blockSize = 0;
        int blockDist = 0;
        int blockCount = 0;
        bool percent = false;
        std::shared_ptr<const std::vector<int>> gradient;
        QSize size;
    };
    // Paints the whole bar of the snapshot's size onto a drawing surface.
    static void paint(gfx::PresentationSpace& ps, const Snapshot& s);
    // The picture in a new bitmap of the snapshot's size.
    static QImage picture(const Snapshot& s);
};
