#include "ui/controls/ProgressBar.h"

#include <QApplication>
#include <QPalette>
#include <QSocketNotifier>
#include <QWidget>
#include <chrono>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"

using vars::Value;

namespace {

std::atomic<bool>& windowsXpFlag() {
    static std::atomic<bool> on{false};
    return on;
}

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

Channels channelsOf(int color) {
    const QColor c = gfx::toQColor(color);
    return {double(c.red()), double(c.green()), double(c.blue())};
}

int colorOf(const Channels& c) {
    return gfx::rgb(int(intOf(c.r)), int(intOf(c.g)), int(intOf(c.b)));
}

}  // namespace

struct ProgressBar::Snapshot {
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

ProgressBar::ProgressBar(xb::Part* parent, xb::Part* owner, const QPointF& pos, const QSizeF& size,
                         const xb::PresParams& presParams, bool visible)
    : xb::Static(parent, owner, pos, size, presParams, visible) {
    setType(xb::Static::Bitmap);
    if (parent)
        if (const auto bg = parent->colorBG()) setColorBG(*bg);
    setCurrent(Value(0));
    setMaxWait(25);
    setMinimum(0);
    setMaximum(100);
    setStyle(AutoStyle);
    terminated_ = false;
    setPercent(false);
}

ProgressBar::~ProgressBar() {
    stopThread();
    closeWakePipe();
}

bool ProgressBar::osIsWindowsXp() {
    return windowsXpFlag().load();
}

void ProgressBar::setOsIsWindowsXp(bool on) {
    windowsXpFlag().store(on);
}

// --- pure rules -------------------------------------------------------------------------------

int ProgressBar::settleStyle(int style, int w, int h, bool windowsXp) {
    const int shape = w > h ? Horizontal : Vertical;
    if (hasFlag(style, AutoStyle)) style = (windowsXp ? XpLook : ClassicLook) + shape;
    if (hasFlag(style, Horizontal) && hasFlag(style, Vertical))
        style -= shape == Horizontal ? Vertical : Horizontal;
    if (!hasFlag(style, Horizontal) && !hasFlag(style, Vertical)) style += shape;
    if (hasFlag(style, XpLook) && hasFlag(style, ClassicLook)) style -= ClassicLook;
    if (!hasFlag(style, XpLook) && !hasFlag(style, ClassicLook)) style += windowsXp ? XpLook : ClassicLook;
    return style;
}

std::vector<int> ProgressBar::gradient(int thickness, int style, const std::array<int, 4>& fg, int bgColor) {
    std::vector<int> out;
    const int t = thickness - 6;
    if (!hasFlag(style, XpLook) || t <= 0) return out;
    const Channels c1 = channelsOf(fg[0]), c2 = channelsOf(fg[1]), c3 = channelsOf(fg[2]),
                   c4 = channelsOf(fg[3]);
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
    out.resize(size_t(t), out.empty() ? 0 : out.back());

    if (hasFlag(style, XpFade)) {
        const Channels bg = channelsOf(bgColor);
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

QString ProgressBar::percentText(double share) {
    return QString::number(qint64(roundOf(100 * share))) + u'%';
}

// --- bounds and position ----------------------------------------------------------------------

double ProgressBar::minimum() const {
    std::lock_guard lock(mutex_);
    return minimum_;
}

double ProgressBar::maximum() const {
    std::lock_guard lock(mutex_);
    return maximum_;
}

double ProgressBar::current() const {
    std::lock_guard lock(mutex_);
    return current_;
}

void ProgressBar::setMinimum(double n) {
    double newMinimum = 0;
    {
        std::lock_guard lock(mutex_);
        if (n > maximum_) {
            minimum_ = maximum_;
            maximum_ = n;
        } else {
            minimum_ = n;
        }
        newMinimum = minimum_;
    }
    setCurrent(Value(newMinimum));
}

void ProgressBar::setMaximum(double n) {
    double newMinimum = 0;
    {
        std::lock_guard lock(mutex_);
        if (n < minimum_) {
            maximum_ = minimum_;
            minimum_ = n;
        } else {
            maximum_ = n;
        }
        newMinimum = minimum_;
    }
    setCurrent(Value(newMinimum));
}

double ProgressBar::setCurrent(const Value& n) {
    std::lock_guard lock(mutex_);
    if (n.isNumber()) {
        current_ = n.toNumber();
        displayed_.store(current_);
    }
    return current_;
}

void ProgressBar::increment(const Value& n) {
    displayed_.fetch_add(n.isNumber() ? n.toNumber() : 1.0);
    if (isCreated()) {
        const int bg = parentBackground();
        {
            std::lock_guard lock(mutex_);
            parentBg_ = bg;
        }
        showNewestPicture(true);
    }
}

// --- settings ---------------------------------------------------------------------------------

int ProgressBar::style() const {
    std::lock_guard lock(mutex_);
    return style_;
}

void ProgressBar::setStyle(int style) {
    std::lock_guard lock(mutex_);
    style_ = style;
}

int ProgressBar::bgColor() const {
    std::lock_guard lock(mutex_);
    return bgColor_;
}

void ProgressBar::setBgColor(int color) {
    std::lock_guard lock(mutex_);
    bgColor_ = color;
}

int ProgressBar::fgColor(int n) const {
    if (n < 1 || n > 4) return 0;
    std::lock_guard lock(mutex_);
    return fgColors_[size_t(n - 1)];
}

void ProgressBar::setFgColor(int n, int color) {
    if (n < 1 || n > 4) return;
    std::lock_guard lock(mutex_);
    fgColors_[size_t(n - 1)] = color;
}

int ProgressBar::blockSize() const {
    std::lock_guard lock(mutex_);
    return blockSize_.value_or(0);
}

void ProgressBar::setBlockSize(int n) {
    std::lock_guard lock(mutex_);
    blockSize_ = n ? std::optional<int>(n) : std::nullopt;
}

int ProgressBar::blockDist() const {
    std::lock_guard lock(mutex_);
    return blockDist_.value_or(0);
}

void ProgressBar::setBlockDist(int n) {
    std::lock_guard lock(mutex_);
    blockDist_ = n ? std::optional<int>(n) : std::nullopt;
}

int ProgressBar::blockCount() const {
    std::lock_guard lock(mutex_);
    return blockCount_.value_or(0);
}

void ProgressBar::setBlockCount(int n) {
    std::lock_guard lock(mutex_);
    blockCount_ = n ? std::optional<int>(n) : std::nullopt;
}

bool ProgressBar::percent() const {
    std::lock_guard lock(mutex_);
    return percent_;
}

void ProgressBar::setPercent(bool on) {
    std::lock_guard lock(mutex_);
    percent_ = on;
}

std::vector<int> ProgressBar::colorArray() const {
    std::lock_guard lock(mutex_);
    return colorArray_ ? *colorArray_ : std::vector<int>();
}

QImage ProgressBar::newestPicture() const {
    std::lock_guard lock(mutex_);
    return newest_;
}

quint64 ProgressBar::paintedPasses() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

// --- life cycle -------------------------------------------------------------------------------

int ProgressBar::parentBackground() const {
    if (xb::Part* p = parentPart()) {
        if (const auto c = p->colorBG()) return gfx::fromQColor(gfx::toQColor(*c));
        if (const QWidget* area = p->childArea())
            return gfx::fromQColor(area->palette().color(area->backgroundRole()));
    }
    return gfx::fromQColor(QApplication::palette().color(QPalette::Window));
}

void ProgressBar::takeSize() {
    const QSize size = currentSize();
    {
        std::lock_guard lock(mutex_);
        size_ = size;
    }
    fillColorArray();
}

void ProgressBar::create() {
    if (isCreated()) return;
    xb::Static::create();
    const QSize size = currentSize();
    const int parentBg = parentBackground();
    {
        std::lock_guard lock(mutex_);
        style_ = settleStyle(style_, size.width(), size.height(), osIsWindowsXp());
        if (hasFlag(style_, XpLook)) {
            const std::array<int, 4> xp{gfx::rgb(149, 179, 142), gfx::rgb(195, 227, 186),
                                        gfx::rgb(131, 174, 118), gfx::rgb(152, 200, 140)};
            for (size_t i = 0; i < 4; ++i)
                if (!fgColors_[i]) fgColors_[i] = xp[i];
            if (!bgColor_) bgColor_ = gfx::rgb(255, 255, 255);
        } else {
            if (!fgColors_[0]) fgColors_[0] = gfx::rgb(0, 0, 128);
            if (!bgColor_) bgColor_ = parentBg;
        }
        size_ = size;
        parentBg_ = parentBg;
    }
    fillColorArray();
    // The thread's start shows the window; widgets belong to this thread, so
    // it is shown here, just before the thread starts.
    show();
    openWakePipe();
    terminated_ = false;
    thread_ = std::thread([this] { execute(); });
}

void ProgressBar::openWakePipe() {
    if (wakeNotifier_ || ::pipe2(wakeFds_, O_NONBLOCK | O_CLOEXEC) != 0) return;
    wakeNotifier_ = new QSocketNotifier(wakeFds_[0], QSocketNotifier::Read, this);
    connect(wakeNotifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[64];
        while (::read(wakeFds_[0], bytes, sizeof bytes) > 0) {
        }
        showNewestPicture(false);
    });
}

void ProgressBar::closeWakePipe() {
    delete wakeNotifier_;
    wakeNotifier_ = nullptr;
    for (int& fd : wakeFds_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void ProgressBar::setSize(const QSizeF& size) {
    xb::Static::setSize(size);
    takeSize();
}

void ProgressBar::resize(QSize oldSize, QSize newSize) {
    if (isCreated()) takeSize();
    xb::Static::resize(oldSize, newSize);
}

void ProgressBar::stopThread() {
    {
        std::lock_guard lock(mutex_);
        terminated_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ProgressBar::destroy() {
    stopThread();
    closeWakePipe();
    xb::Static::destroy();
}

void ProgressBar::fillColorArray() {
    int thickness = 0;
    int style = 0;
    std::array<int, 4> fg{};
    int bg = 0;
    {
        std::lock_guard lock(mutex_);
        thickness = hasFlag(style_, Horizontal) ? size_.height() : size_.width();
        style = style_;
        fg = fgColors_;
        bg = bgColor_;
    }
    auto built = std::make_shared<const std::vector<int>>(gradient(thickness, style, fg, bg));
    std::lock_guard lock(mutex_);
    colorArray_ = std::move(built);
}

// --- the paint thread -------------------------------------------------------------------------

void ProgressBar::execute() {
    std::unique_lock lock(mutex_);
    while (!terminated_) {
        const auto pause = std::chrono::milliseconds(10 * qMax(0, maxWait_.load()));
        wake_.wait_for(lock, pause, [this] { return terminated_.load(); });
        if (terminated_) break;
        lock.unlock();
        display();
        lock.lock();
    }
}

ProgressBar::Snapshot ProgressBar::snapshot(bool fillBlockValues) {
    std::lock_guard lock(mutex_);
    if (fillBlockValues && !size_.isEmpty()) {
        const bool xp = hasFlag(style_, XpLook);
        const int length = hasFlag(style_, Horizontal) ? size_.width() : size_.height();
        if (!blockCount_) blockCount_ = xp ? 44 : 24;
        if (!blockDist_) blockDist_ = length < *blockCount_ ? 0 : (length < 2 * *blockCount_ ? 1 : 2);
        if (!blockSize_) {
            const int allowance = xp ? 7 : 4;
            blockSize_ = int(roundOf(quotient(length - allowance, *blockCount_))) - *blockDist_;
            blockCount_ = int(intOf(quotient(length - allowance + *blockDist_, *blockSize_ + *blockDist_)));
        }
    }
    Snapshot s;
    s.minimum = minimum_;
    s.maximum = maximum_;
    s.current = current_;
    s.displayed = displayed_.load();
    s.style = style_;
    s.bgColor = bgColor_;
    s.fgColor1 = fgColors_[0];
    s.parentBg = parentBg_;
    s.blockSize = blockSize_.value_or(0);
    s.blockDist = blockDist_.value_or(0);
    s.blockCount = blockCount_.value_or(0);
    s.percent = percent_;
    s.gradient = colorArray_;
    s.size = size_;
    return s;
}

void ProgressBar::display() {
    {
        std::lock_guard lock(mutex_);
        if (current_ < minimum_ || displayed_.load() > maximum_ || size_.isEmpty()) return;
    }
    const Snapshot s = snapshot(true);
    if (s.current < s.minimum || s.displayed > s.maximum) return;
    gfx::Bitmap bitmap = gfx::Bitmap::create(s.size.width(), s.size.height());
    {
        gfx::PresentationSpace ps(bitmap);
        paint(ps, s);
    }
    const QImage picture = bitmap.image();
    {
        std::lock_guard lock(mutex_);
        newest_ = picture;
        ++generation_;
        // The pass that painted the maximum raises the position past it, so
        // that the full bar is painted once.
        double expected = maximum_;
        displayed_.compare_exchange_strong(expected, maximum_ + 1);
    }
    // Wake the window's thread. A full pipe already holds a wake-up, and the
    // newest picture is what it will take.
    if (wakeFds_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFds_[1], &byte, 1);
    }
}

void ProgressBar::showNewestPicture(bool repaintNow) {
    QImage picture;
    {
        std::lock_guard lock(mutex_);
        if (generation_ == shownGeneration_) return;
        shownGeneration_ = generation_;
        picture = newest_;
    }
    if (!isCreated() || isDestroyed()) return;
    setPicture(picture);
    if (repaintNow && widget()->isVisible()) widget()->repaint();
}

void ProgressBar::draw(gfx::PresentationSpace& ps, QSize size) {
    Snapshot s = snapshot(true);
    s.size = size;
    paint(ps, s);
}

// --- painting ---------------------------------------------------------------------------------

void ProgressBar::paint(gfx::PresentationSpace& ps, const Snapshot& s) {
    using gfx::Fill;
    using gfx::rgb;
    const double w = s.size.width();
    const double h = s.size.height();
    const bool horizontal = hasFlag(s.style, Horizontal);
    const bool xp = hasFlag(s.style, XpLook);
    const bool continuous = hasFlag(s.style, Continuous);
    const double length = horizontal ? w : h;
    const double share = quotient(s.displayed - s.minimum, s.maximum - s.minimum);
    const int bs = s.blockSize;
    const int bd = s.blockDist;
    const int bc = s.blockCount;
    const int n = int(roundOf(bc * share));
    const double filled = (length - (xp ? 7 : 4)) * share;
    const double blocks = double(bs + bd) * n - bd;
    const double spare = length - double(bc) * bs - double(bc - 1) * bd;
    const double offset =
        xp ? (horizontal ? intOf((spare - 7) / 2) - 1 : intOf((spare - 7) / 2)) : intOf((spare - 4) / 2);

    auto fillBox = [&ps](QPointF a, QPointF b, QSizeF rounding = QSizeF(0, 0)) {
        ps.box(a, b, Fill::Fill, rounding);
    };
    auto line = [&ps](QPointF a, QPointF b) { ps.line(a, b); };
    const QPointF anchor = pt(w / 2 + 1, h / 2 - 1);
    const QString label = percentText(share);
    ps.setTextAlignment(gfx::HAlign::Center, gfx::VAlign::Middle);

    if (xp) {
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
                ps.setColor(g[size_t(t - 1 - i)]);
                if (continuous)
                    line(pt(3 + i, 3), pt(3 + i, filled + 3));
                else
                    line(pt(3 + i, offset + 3), pt(3 + i, offset + blocks + 3));
            }
        }
        if (!continuous) {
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
