#pragma once
// Helpers of the installer's tests: event processing, clicks and typed keys
// on the toolkit's controls, steps run inside the wizard's event loop, and a
// private home folder (with the registry store and the XDG folders in it).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "common/GuiTestSupport.h"
#include "platform/gui/Toolkit.h"
#include "platform/os/RegistryStore.h"
#include "setup/InstallActions.h"
#include "setup/PayloadData.h"
#include "setup/ScratchHome.h"
#include "setup/SetupMain.h"

namespace setuptest {

using guitest::settle;

inline void flushDeletes() {
    settle();
    guitest::flushDeletes();
}

// What the installer does before its wizard: its payload registered, its
// start-up settings made. Once per test program.
inline void startInstaller() {
    static const bool done = [] {
        registerPayload();
        APPSYS();
        DBESYS();
        return true;
    }();
    (void)done;
}

// A click of the left mouse button in the middle of a control (on the box of
// a check box or radio button, which a click beside its caption misses).
inline void click(xb::Part* part) {
    ASSERT_TRUE(part && part->widget());
    QWidget* w = part->widget();
    const bool checkable = qobject_cast<xb::CheckBox*>(part) || qobject_cast<xb::RadioButton*>(part);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier,
                      checkable ? QPoint(8, w->height() / 2) : w->rect().center());
    settle(1);
}

// The text of an entry field replaced by typing: all of it marked, then the
// new text typed key by key.
inline void typeInto(xb::EntryField* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
    for (const QChar c : text) {
        // Letters outside ASCII come as the keyboard sends them: a key the
        // toolkit knows only by its text.
        const int qtKey = c.unicode() < 128 ? QChar(c).toUpper().unicode() : int(Qt::Key_unknown);
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, qtKey, Qt::NoModifier, QString(c));
            QSpontaneKeyEvent::setSpontaneous(&e);
            QApplication::sendEvent(field->lineEdit(), &e);
        }
    }
    settle(1);
}

// Gives a part the focus in its window and returns the widget its keys go to
// then (a control's own editor, say), whether or not its window is the active
// one yet: under load a window shows a good while before it is activated.
inline QWidget* focusOn(xb::Part* part) {
    if (!part || !part->widget()) return nullptr;
    part->setFocus();
    QWidget* w = part->widget();
    QWidget* focus = w->window()->focusWidget();
    return focus && (focus == w || w->isAncestorOf(focus)) ? focus : w;
}

// A key press for a part: the part takes the focus and the key goes to it.
inline void key(xb::Part* part, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = focusOn(part);
    if (!target) {
        ADD_FAILURE() << "a key for a part that has no window";
        return;
    }
    QTest::keyClick(target, Qt::Key(qtKey), mods);
    settle(1);
}

// Steps run one after the other inside whatever event loop runs, each once
// its condition holds (checked every 10 ms; after `limitMs` without it the
// script gives up and runs `onTimeout`, which should end the loop).
class Script {
  public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> run;
    };
    explicit Script(std::function<void()> onTimeout, int limitMs = 30000) : onTimeout_(std::move(onTimeout)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, limitMs] {
            waited_ += 10;
            if (next_ >= steps_.size()) {
                timer_.stop();
                return;
            }
            if (steps_[next_].ready()) {
                waited_ = 0;
                Step step = steps_[next_++];
                step.run();
            } else if (waited_ > limitMs) {
                timer_.stop();
                ADD_FAILURE() << "script step " << next_ << " never became ready";
                onTimeout_();
            }
        });
    }
    Script& when(std::function<bool()> ready, std::function<void()> run) {
        steps_.append({std::move(ready), std::move(run)});
        return *this;
    }
    void start() { timer_.start(); }
    bool finished() const { return next_ == steps_.size(); }

  private:
    QTimer timer_;
    QList<Step> steps_;
    qsizetype next_ = 0;
    int waited_ = 0;
    std::function<void()> onTimeout_;
};

using guitest::dialogText;
using guitest::visibleDialog;

// The picture of a dialog's picture static (its icon); a null image when none.
inline QImage dialogPicture(xb::Dialog* d) {
    for (xb::Part* p : d->drawingArea()->childList())
        if (auto* s = qobject_cast<xb::Static*>(p); s && !s->picture().isNull()) return s->picture();
    return QImage();
}

// The push buttons of a dialog in the order they were made.
inline QList<xb::PushButton*> dialogButtons(xb::Dialog* d) {
    QList<xb::PushButton*> out;
    for (xb::Part* p : d->drawingArea()->childList())
        if (auto* b = qobject_cast<xb::PushButton*>(p)) out << b;
    return out;
}

// Answers message boxes of a title as they come (each inside its own modal
// loop): records their texts and gives each the next answer, a 1-based
// button number (a click on the button) or 0 (Enter on the button the box
// has focused). The answer goes to the box itself, whether or not it is the
// active window yet, and is given again, to that box only, until the box has
// closed; a box counts as answered only then.
class BoxAnswers {
  public:
    explicit BoxAnswers(QString title, QList<int> answers = {1})
        : title_(std::move(title)), answers_(answers) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    ~BoxAnswers() {
        if (open()) ADD_FAILURE() << "the box \"" << title_.toStdString() << "\" was still open, unanswered";
    }
    QStringList texts;
    QList<QImage> pictures;

  private:
    // The box being answered is still there.
    bool open() const {
        return box_ && !box_->isDestroyed() && box_->widget() && box_->widget()->isVisible();
    }

    void poll() {
        if (!open()) {
            box_ = nullptr;
            if (answers_.isEmpty()) return;
            box_ = visibleDialog(title_);
            if (!box_) return;
            texts << dialogText(box_);
            pictures << dialogPicture(box_);
            answer_ = answers_.takeFirst();
            given_.invalidate();
        }
        // A box that takes its answer closes within its loop's next rounds;
        // one still open a while after is given it again.
        if (given_.isValid() && given_.elapsed() < 500) return;
        if (give()) given_.start();
    }

    // Gives the answer to the box; false when it could not be given yet.
    bool give() {
        if (answer_ == 0) {
            // Enter goes to the box's own focus widget, which it has once it
            // has focused its button. The box is made the active window first
            // (as a click on its title makes it): Enter acts on the part that
            // has the application's keyboard focus.
            QWidget* window = box_->widget();
            QWidget* focus = window->focusWidget();
            if (!focus) return false;
            if (QApplication::activeWindow() != window) {
                window->activateWindow();
                QApplication::setActiveWindow(window);
            }
            QTest::keyClick(focus, Qt::Key_Return);
            return true;
        }
        const QList<xb::PushButton*> buttons = dialogButtons(box_);
        if (answer_ > buttons.size()) {
            ADD_FAILURE() << "the box \"" << title_.toStdString() << "\" has no button " << answer_
                          << "; it is closed";
            box_->widget()->close();
            return true;
        }
        click(buttons.at(answer_ - 1));
        return true;
    }

    QString title_;
    QList<int> answers_;
    QPointer<xb::Dialog> box_;
    int answer_ = 0;
    QElapsedTimer given_;
    QTimer timer_;
};

// A private home folder for the test: HOME points at it, the XDG variables
// that could point elsewhere are unset, the registry store is the one below
// it and the helper library is the build's.
class PrivateHome : public ::testing::Test {
  protected:
    void SetUp() override {
        startInstaller();
        ASSERT_TRUE(scratch_.isValid());
        home = QDir(scratch_.path()).filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home));
        oldHome_ = scratchhome::enterHome(home);
        setWinUtilLibrary(QStringLiteral(WINUTIL_LIBRARY));
    }
    void TearDown() override {
        flushDeletes();
        scratchhome::leaveHome(oldHome_);
    }

    QString registryValue(const QString& name) const {
        const auto v = os::RegistryStore::global().value(
            os::kHKeyLocalMachine, QStringLiteral("Software\\Tiveron Ltd\\НУВ Документи"), name);
        return v ? v->text : QStringLiteral("<missing>");
    }

    QTemporaryDir scratch_;
    QByteArray oldHome_;
    QString home;
};

// Every file and folder below a folder (links as links), with the SHA-256 of
// each file: "d path", "f path hash", "l path -> target".
inline QMap<QString, QString> listing(const QString& root, const QStringList& contentsIgnored = {}) {
    QMap<QString, QString> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = QDir(root).relativeFilePath(path);
        if (info.isSymLink()) {
            out.insert(rel, QStringLiteral("link -> ") + info.symLinkTarget());
        } else if (info.isDir()) {
            out.insert(rel, QStringLiteral("folder"));
        } else if (contentsIgnored.contains(rel)) {
            out.insert(rel, QStringLiteral("file"));
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            out.insert(rel, QString::fromLatin1(
                                QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()));
        }
    }
    return out;
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using scratchhome::writeFile;

}  // namespace setuptest
