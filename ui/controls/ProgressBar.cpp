/*
 * Keeps the bar's bounds, positions, look settings and block values under one mutex, and runs a
 * paint thread that wakes every maxWait hundredths of a second. create() settles the style and
 * default colours, builds the gradient, shows the window and opens the wake pipe, and only then
 * starts the thread. Each display() pass takes a snapshot and has ProgressBarPainter draw a
 * picture. It stores the picture with a new generation number and writes one byte into the pipe.
 * The notifier on the user-interface thread drains the pipe and installs the picture; increment()
 * installs it at once instead. destroy() and the destructor join the thread before closing the
 * pipe.
 */
#include "ui/controls/ProgressBar.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSocketNotifier>
#include <chrono>

#include <fcntl.h>
#include <unistd.h>

#include "platform/gfx/Color.h"

using vars::Value;

namespace {

// A process-wide switch that create() reads when it settles the automatic style; it lives in a
// function-local static, so it exists on first use.
std::atomic<bool>& windowsXpFlag() {
    static std::atomic<bool> on{false};
    return on;
}

}  // namespace

ProgressBar::ProgressBar(xb::Part* parent, xb::Part* owner, const QPointF& pos, const QSizeF& size,
                         const xb::PresParams& presParams, bool visible)
    : xb::Static(parent, owner, pos, size, presParams, visible) {
    // The bar is a bitmap static: each picture from the paint thread reaches the window through
    // setPicture.
    setType(xb::Static::Bitmap);
    if (parent)
        if (const auto bg = parent->colorBG()) setColorBG(*bg);
    setCurrent(Value(0));
    setMaxWait(25);
    // setMinimum and setMaximum each also move the current value and the displayed position to the
    // minimum, so after these calls both are 0.
    setMinimum(0);
    setMaximum(100);
    setStyle(AutoStyle);
    terminated_ = false;
    setPercent(false);
}

ProgressBar::~ProgressBar() {
    // The thread is joined before the pipe closes, so display() never writes into a descriptor
    // that is already closed.
    stopThread();
    closeWakePipe();
}

bool ProgressBar::osIsWindowsXp() {
    return windowsXpFlag().load();
}

void ProgressBar::setOsIsWindowsXp(bool on) {
    windowsXpFlag().store(on);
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

// A minimum above the maximum swaps the roles: min 0, max 100, setMinimum(150) gives 100 .. 150.
// The position restarts at the new minimum. setCurrent is called after the lock is released
// because std::mutex is not recursive and setCurrent locks it again.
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

// This mirrors setMinimum: with 0 .. 100, setMaximum(-5) gives -5 .. 0, and the position restarts
// at the minimum.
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
        // The displayed position is atomic, so increment() can add to it without taking this
        // mutex.
        displayed_.store(current_);
    }
    return current_;
}

void ProgressBar::increment(const Value& n) {
    // fetch_add on the atomic double means an add cannot be lost against the paint thread's
    // compare-exchange. No bound is checked here.
    displayed_.fetch_add(n.isNumber() ? n.toNumber() : 1.0);
    if (isCreated()) {
        const int bg = parentBackground();
        {
            std::lock_guard lock(mutex_);
            parentBg_ = bg;
        }
        // This shows the newest finished picture and repaints at once, because a busy owner thread
        // never reaches the event loop where the pipe notifier would fire.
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
    // Indices 1 to 4 map to fgColors_[0..3]. Any other index reads as 0, the unset value, and the
    // setter ignores it.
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
    // A 0 stores nothing, which leaves the value for the first paint pass's snapshot to settle.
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
    // The vector is copied out of the shared gradient, so the caller keeps it after fillColorArray
    // installs a new one. It is empty before the first build.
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
    // The colour comes from the parent's own background colour if it has one, then its child
    // area's palette, and finally the application's window colour.
    if (xb::Part* p = parentPart()) {
        if (const auto c = p->colorBG()) return gfx::fromQColor(gfx::toQColor(*c));
        if (const QWidget* area = p->childArea())
            return gfx::fromQColor(area->palette().color(area->backgroundRole()));
    }
    return gfx::fromQColor(QGuiApplication::palette().color(QPalette::Window));
}

void ProgressBar::takeSize() {
    // fillColorArray takes the mutex itself, so it is called only after this lock is released.
    const QSize size = currentSize();
    {
        std::lock_guard lock(mutex_);
        size_ = size;
    }
    fillColorArray();
}

void ProgressBar::create() {
    // A bar that is already created returns at once, so a second call starts no second thread.
    if (isCreated()) return;
    xb::Static::create();
    const QSize size = currentSize();
    const int parentBg = parentBackground();
    {
        std::lock_guard lock(mutex_);
        // This resolves AutoStyle for the real width and height. With the XP look, unset bar
        // colours and an unset background get the XP defaults; otherwise only the first bar colour
        // and the background get defaults.
        style_ = ProgressBarPainter::settleStyle(style_, size.width(), size.height(), osIsWindowsXp());
        if (ProgressBarPainter::hasFlag(style_, XpLook)) {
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
    // The flag is cleared after any earlier stopThread, so the new thread's loop runs.
    terminated_ = false;
    thread_ = std::thread([this] { execute(); });
}

void ProgressBar::openWakePipe() {
    // Both pipe ends are non-blocking: the paint thread's write never waits on a full pipe, and
    // the drain loop below stops once the pipe is empty.
    if (wakeNotifier_ || ::pipe2(wakeFds_, O_NONBLOCK | O_CLOEXEC) != 0) return;
    wakeNotifier_ = new QSocketNotifier(wakeFds_[0], QSocketNotifier::Read, this);
    connect(wakeNotifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[64];
        // Reads until read returns 0 or -1, so several wake bytes collapse into one picture
        // update.
        while (::read(wakeFds_[0], bytes, sizeof bytes) > 0) {
        }
        showNewestPicture(false);
    });
}

void ProgressBar::closeWakePipe() {
    // Each descriptor is set to -1 after closing, so a second call (destroy, then the destructor)
    // closes nothing twice.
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
    // Before creation there is no size to take; create() builds the gradient later.
    if (isCreated()) takeSize();
    xb::Static::resize(oldSize, newSize);
}

void ProgressBar::stopThread() {
    {
        std::lock_guard lock(mutex_);
        // The flag is set under the mutex, so execute(), which tests it while holding the mutex,
        // cannot miss the notify between its test and its wait.
        terminated_ = true;
    }
    wake_.notify_all();
    // The thread is joinable only after create() started it; later calls find it already joined.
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
        // The gradient runs across the bar's thickness: the height for a horizontal bar, the width
        // otherwise. It is built from copied settings outside the lock and installed in one
        // assignment, so a snapshot sees a whole array.
        thickness = ProgressBarPainter::hasFlag(style_, Horizontal) ? size_.height() : size_.width();
        style = style_;
        fg = fgColors_;
        bg = bgColor_;
    }
    auto built =
        std::make_shared<const std::vector<int>>(ProgressBarPainter::gradient(thickness, style, fg, bg));
    std::lock_guard lock(mutex_);
    colorArray_ = std::move(built);
}

// --- the paint thread -------------------------------------------------------------------------

void ProgressBar::execute() {
    std::unique_lock lock(mutex_);
    while (!terminated_) {
        // maxWait is in hundredths: 25 gives a 250 ms pause, and a negative value counts as 0.
        const auto pause = std::chrono::milliseconds(10 * qMax(0, maxWait_.load()));
        wake_.wait_for(lock, pause, [this] { return terminated_.load(); });
        if (terminated_) break;
        // The lock is released for the pass because display() and snapshot() take the mutex
        // themselves.
        lock.unlock();
        display();
        lock.lock();
    }
}

ProgressBarPainter::Snapshot ProgressBar::snapshot(bool fillBlockValues) {
    std::lock_guard lock(mutex_);
    // The settled block values are written back, so later passes reuse them.
    if (fillBlockValues) {
        const ProgressBarPainter::BlockValues v =
            ProgressBarPainter::settleBlockValues(style_, size_, {blockSize_, blockDist_, blockCount_});
        blockSize_ = v.size;
        blockDist_ = v.dist;
        blockCount_ = v.count;
    }
    ProgressBarPainter::Snapshot s;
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
    // The snapshot shares the gradient pointer; fillColorArray replaces the pointer and never the
    // vector.
    s.gradient = colorArray_;
    s.size = size_;
    return s;
}

void ProgressBar::display() {
    {
        std::lock_guard lock(mutex_);
        // This is a quick test under the lock. It is repeated on the snapshot because the owner
        // can change the bounds between the two locks.
        if (current_ < minimum_ || displayed_.load() > maximum_ || size_.isEmpty()) return;
    }
    const ProgressBarPainter::Snapshot s = snapshot(true);
    if (s.current < s.minimum || s.displayed > s.maximum) return;
    const QImage picture = ProgressBarPainter::picture(s);
    {
        std::lock_guard lock(mutex_);
        newest_ = picture;
        ++generation_;
        // The pass that painted the maximum raises the position past it, so
        // that the full bar is painted once.
        double expected = maximum_;
        // With maximum 10 and displayed 10, displayed becomes 11, so later passes stop at the test
        // above. If increment changed the position in the meantime, the exchange fails and nothing
        // is raised.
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
        // Equal generations mean the window already has this picture, so the pipe handler and
        // increment() never set the same picture twice.
        if (generation_ == shownGeneration_) return;
        shownGeneration_ = generation_;
        picture = newest_;
    }
    if (!isCreated() || isDestroyed()) return;
    setPicture(picture);
    if (repaintNow && widget()->isVisible()) widget()->repaint();
}

void ProgressBar::draw(gfx::PresentationSpace& ps, QSize size) {
    // The surface size replaces the stored one, but the block values are still settled from the
    // stored size.
    ProgressBarPainter::Snapshot s = snapshot(true);
    s.size = size;
    ProgressBarPainter::paint(ps, s);
}
