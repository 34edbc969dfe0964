#pragma once
// Helpers of the settings dialog's tests: a firm in a temporary folder (the
// editor's world) on a fixed desktop, a CUPS scheduler of the test process's
// own with the queues a test asks for (a PDF queue and a generic PostScript
// printer, whose lists of paper forms differ), the dialog opened from its menu
// command, choices made as the user makes them, and the settings files.

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QListWidget>

#include "PreviewTestSupport.h"
#include "app/DefaultPrinter.h"
#include "common/CupsEnvironment.h"
#include "preview/ConfigurationEditor.h"
#include "ui/SharedColors.h"

namespace settingstest {

using editortest::pressIn;
using editortest::typeInto;
using previewtest::BoxAnswers;
using vars::Value;

inline const QString kPdf = QStringLiteral("VUDI_PDF");
inline const QString kPs = QStringLiteral("VUDI_PS");
inline const QString kNoForms = QStringLiteral("VUDI_NOFORMS");

using cupstest::scheduler;

// The position of a paper form in a printer's list, 0 when it has none of that name.
inline int formPosition(const QString& printer, const QString& form) {
    for (const gfx::PaperForm& f : gfx::Printer::open(printer).forms())
        if (f.name == form) return f.id;
    return 0;
}

// Makes exactly these queues exist (the PostScript printer is kPs, a printer
// without paper forms kNoForms, every other name a PDF queue); false with the
// scheduler's error otherwise.
bool useQueues(const QStringList& wanted);

// An entry of a list chosen as the user chooses it.
inline void choose(xb::ComboBox* list, int entry) {
    list->comboBox()->setCurrentIndex(entry - 1);
    emit list->comboBox()->activated(entry - 1);
    editortest::settle(1);
}

// A check box clicked as the user clicks it.
inline void click(xb::CheckBox* box) {
    static_cast<QAbstractButton*>(box->widget())->click();
    editortest::settle(1);
}

inline QStringList entries(const xb::ComboBox* list) {
    QStringList all;
    for (int i = 1; i <= list->numItems(); ++i) all << list->getItem(i);
    return all;
}

inline int selected(const xb::ComboBox* list) {
    return ConfigurationEditor::selectedIndex(list);
}

// Runs `step` on the next modal Qt dialog (the font dialog, the printer's
// page setup dialog) once it is shown; records that it ran.
class ModalAnswer {
  public:
    explicit ModalAnswer(std::function<void(QDialog*)> step) : step_(std::move(step)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || ran) return;
            ran = true;
            timer_.stop();
            step_(dialog);
        });
        timer_.start(10);
    }
    bool ran = false;

  private:
    std::function<void(QDialog*)> step_;
    QTimer timer_;
};

// The font dialog answered: the family marked and "ОК", or cancelled.
inline void pickFamily(QDialog* dialog, const std::optional<QString>& family) {
    if (!family) {
        dialog->reject();
        return;
    }
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("families"));
    const QList<QListWidgetItem*> found =
        list ? list->findItems(*family, Qt::MatchExactly) : QList<QListWidgetItem*>();
    if (!found.isEmpty()) list->setCurrentItem(found.first());
    dialog->accept();
}

class SettingsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(world.ready) << world.error.toStdString();
        ASSERT_TRUE(scheduler() && scheduler()->running())
            << (scheduler() ? scheduler()->error().toStdString() : "");
        ASSERT_TRUE(useQueues({kPdf, kPs})) << scheduler()->error().toStdString();
        LOADCOLORS();
        world.app->SetValue(QStringLiteral("Firm"), Value(QStringLiteral("Тест ООД")));
        world.app->SetValue(QStringLiteral("Year"), Value(QStringLiteral("2024")));
        a4 = formPosition(kPdf, QStringLiteral("A4"));
        ASSERT_GT(a4, 0);
        world.setVariable("N_DefaultPrinter", Value(kPdf));
        world.setVariable("N_DefaultPaper", Value(a4));
    }
    void TearDown() override {
        for (xb::Part* w : world.app->windowQueue())
            if (w && !w->isDestroyed()) w->destroy();
        editortest::settle();
        guitest::flushDeletes();
        releaseDefaultPrinterObject();
    }

    // "Настройки" from the menu: the dialog it opened (the newest window of
    // the queue), or nullptr.
    ConfigurationEditor* open() {
        const qsizetype before = world.app->windowQueue().size();
        expr::evaluate(QStringLiteral("Setup()"), expr::commandContext());
        editortest::settle();
        const QList<xb::Part*> queue = world.app->windowQueue();
        if (queue.size() <= before) return nullptr;
        return qobject_cast<ConfigurationEditor*>(queue.last());
    }

    // "ОК" or "Изход" pressed as a click presses it.
    static void press(xb::PushButton* button) {
        editortest::press(button);
        editortest::settle();
        guitest::flushDeletes();
    }

    // Both settings files written as the application writes them.
    void saveFiles() { world.app->SaveGlobalVariables(); }
    QString configFile() const { return world.program + QStringLiteral("/config.xpf"); }
    QString firmFile() const { return world.firm + QStringLiteral("firm.xpf"); }
    static QByteArray bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every setting and firm variable, as the settings files would hold them.
    static QByteArray variables() {
        return vars::Store::global().saveToBytes(QStringLiteral("N_*")) +
               vars::Store::global().saveToBytes(QStringLiteral("F_*"));
    }
    static Value setting(const char* name) { return vars::Store::global().get(QString::fromLatin1(name)); }
    QString statusLine() const { return world.app->statusPane(1)->caption(); }

    guitest::FixedDesktop desktop;
    editortest::EditorWorld world;
    int a4 = 0;
};

}  // namespace settingstest
