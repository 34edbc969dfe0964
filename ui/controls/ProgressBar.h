#pragma once
// ProgressBar: a progress bar that paints itself in a thread of its own, for
// long jobs that run on the user-interface thread without serving events. The
// owner sets the bounds once and advances the bar; every maxWait hundredths
// of a second (25: four times a second) the paint thread draws the whole bar
// into a new off-screen bitmap and hands it to the bar's window (a bitmap
// static). The window shows the newest picture when the event loop runs, and
// at once from increment() when the owner's thread is busy.
//
// Looks: the style flags of ProgressBarPainter, added together. The rules of
// the look and the drawing of one picture from a snapshot of the bar are the
// painter's (ProgressBarPainter.h); the bar keeps the state and the thread.
//
// Threads. Construction, the setters, create, increment, setSize and destroy
// run on the owner's thread; the paint thread runs execute() and display().
// Everything they share (bounds, positions, style, colours, block values,
// gradient, size, the newest picture) is read and written under one mutex;
// the displayed position and the stop flag are atomics, so increment and the
// raise past the maximum are atomic read-modify-writes. A paint pass draws
// from one snapshot taken under the mutex; the gradient is built aside and
// installed whole. The paint thread never waits for the owner's thread: it
// leaves the finished picture under the mutex and writes a byte into a
// non-blocking pipe whose reading end the user-interface thread watches (a
// file descriptor rather than a posted Qt event, so that every hand-over
// between the threads is one ThreadSanitizer can see). destroy() (and the destructor, when the parent
// is destroyed first) sets the stop flag, wakes the thread and joins it before
// the window goes; that takes at most one paint pass.
//
// Rules kept as they are: increment checks no bound; a pass paints nothing
// while current < minimum or the displayed position > maximum; the pass that
// paints the displayed position equal to the maximum raises it by 1, so the
// full bar is painted once and a jump past the maximum (9 -> 11 of 10) leaves
// the last picture on screen.

#include <QImage>
#include <QSize>
#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/gfx/PresentationSpace.h"
#include "platform/gui/Static.h"
#include "platform/vars/Value.h"
#include "ui/controls/ProgressBarPainter.h"

class ProgressBar : public xb::Static {
    Q_OBJECT
  public:
    using StyleFlag = ProgressBarPainter::StyleFlag;
    using enum ProgressBarPainter::StyleFlag;

    ProgressBar(xb::Part* parent = nullptr, xb::Part* owner = nullptr, const QPointF& pos = {},
                const QSizeF& size = {}, const xb::PresParams& presParams = {}, bool visible = true);
    ~ProgressBar() override;
    QString className() const override { return QStringLiteral("ProgressBar"); }

    // Whether the system counts as Windows XP for the automatic look. This
    // system never is one (so the automatic look is the classic one); tests
    // switch it to see the other choice.
    static bool osIsWindowsXp();
    static void setOsIsWindowsXp(bool on);

    // --- bounds and position (owner's thread) ----------------------------------------
    double minimum() const;
    void setMinimum(double n);
    double maximum() const;
    void setMaximum(double n);
    double current() const;
    // A number moves the current value and the displayed position; anything
    // else changes nothing. Returns the current value.
    double setCurrent(const vars::Value& n);
    // The displayed position (what the bar draws).
    double displayed() const { return displayed_.load(); }
    // Advances the displayed position by n, by 1 when n is not a number.
    void increment(const vars::Value& n = vars::Value());

    // --- settings (before create) ------------------------------------------------------
    int maxWait() const { return maxWait_.load(); }
    void setMaxWait(int hundredths) { maxWait_.store(hundredths); }
    int style() const;
    void setStyle(int style);
    // Colour numbers; 0 is unset. fgColor(1) ... fgColor(4) are the four bar colours.
    int bgColor() const;
    void setBgColor(int color);
    int fgColor(int n) const;
    void setFgColor(int n, int color);
    // Block values; 0 is unset (the first paint pass computes the unset ones).
    int blockSize() const;
    void setBlockSize(int n);
    int blockDist() const;
    void setBlockDist(int n);
    int blockCount() const;
    void setBlockCount(int n);
    bool percent() const;
    void setPercent(bool on);
    bool terminated() const { return terminated_.load(); }

    // --- life cycle ------------------------------------------------------------------------
    void create() override;
    // Resizes the window and rebuilds the gradient; the block values stay.
    void setSize(const QSizeF& size);
    void destroy() override;
    bool threadRunning() const { return thread_.joinable(); }

    // The paint thread's body and one paint pass (thread-safe).
    void execute();
    void display();
    // Rebuilds the gradient from the current size, style and colours.
    void fillColorArray();

    // The newest picture of a paint pass (null before the first) and how many
    // passes have painted one.
    QImage newestPicture() const;
    quint64 paintedPasses() const;

  protected:
    std::vector<int> colorArray() const;
    // Paints the whole bar of the given size onto a drawing surface.
    void draw(gfx::PresentationSpace& ps, QSize size);
    void resize(QSize oldSize, QSize newSize) override;

  private:
    // The state a paint pass draws, taken under the mutex; with
    // fillBlockValues the unset block values are settled first and kept.
    ProgressBarPainter::Snapshot snapshot(bool fillBlockValues);
    int parentBackground() const;
    void takeSize();
    void showNewestPicture(bool repaintNow);
    void stopThread();
    void openWakePipe();
    void closeWakePipe();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    double minimum_ = 0;
    double maximum_ = 100;
    double current_ = 0;
    std::atomic<double> displayed_{0};
    std::atomic<int> maxWait_{25};
    std::atomic<bool> terminated_{false};
    int style_ = AutoStyle;
    int bgColor_ = 0;
    std::array<int, 4> fgColors_{0, 0, 0, 0};
    std::optional<int> blockSize_;
    std::optional<int> blockDist_;
    std::optional<int> blockCount_;
    bool percent_ = false;
    std::shared_ptr<const std::vector<int>> colorArray_;
    QSize size_;
    int parentBg_ = 0;
    QImage newest_;
    quint64 generation_ = 0;
    quint64 shownGeneration_ = 0;
    std::thread thread_;
    int wakeFds_[2] = {-1, -1};  // the paint thread writes, the window's thread reads
    class QSocketNotifier* wakeNotifier_ = nullptr;
};
