/*
 * Carries the application object from construction to teardown. The constructor sets run-time
 * state and builds the main dialog object. Create() makes the window, menu, two-pane status line,
 * icons and help link, and Run() does the start-up in PreRun before entering its own event loop.
 * PreRun chooses the firm, loads settings, regenerates templates and prepares the firm's tables
 * behind a progress window, then shows firm and year in the status line. Named values are a
 * linearly searched list of name/value pairs. The window queue records other windows so that
 * Destroy can take them down; Destroy is one-shot and quits Run's loop.
 */
#include "app/RodIvizApplication.h"

#include <QPixmap>
#include <QSet>

#include "app/AppMessage.h"
#include "app/DefaultPrinter.h"
#include "app/FirmFolders.h"
#include "app/ProcessVariables.h"
#include "app/SystemEntries.h"
#include "data/DataCommands.h"
#include "data/DatabaseEngine.h"
#include "platform/expr/Registry.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/gui/KeyCodes.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"
#include "ui/Bitmaps.h"
#include "ui/Controller.h"
#include "ui/DesktopGeometry.h"
#include "ui/HelpLink.h"
#include "ui/SharedColors.h"
#include "ui/WindowsServices.h"
#include "ui/XMenuBar.h"
#include "ui/controls/InvisibleGet.h"
#include "ui/controls/ProgressBar.h"

using vars::Value;

namespace {

bool standAlone() {
    return vars::Store::global().get(QStringLiteral("D_StandAlone")).toLogical();
}

// One message for the templates that the regeneration could not write; the
// start goes on with what the folder "red" holds.
void reportUnwrittenTemplates(const Value& failed, xb::Part* owner) {
    // Nothing is shown unless GENERATERED returned a non-empty array. Each item is a file name
    // shown resolved, joined with '#' like the rest of the message text.
    if (!failed.isArray() || failed.items().isEmpty()) return;
    QStringList files;
    for (const Value& file : failed.items()) files << fs::displayPath(fs::resolve(file.toText()));
    appMessage(owner, QStringLiteral("Грешка!"),
               QStringLiteral("Следните шаблони на документи не могат да бъдат записани:#") +
                   files.join(u'#') +
                   QStringLiteral("#Програмата продължава работа с шаблоните, записани преди това."));
}

QIcon iconOf(int resource) {
    const gfx::Bitmap b = Bitmap(resource);
    // A missing bitmap gives an empty icon instead of failing.
    return b.isNull() ? QIcon() : QIcon(QPixmap::fromImage(b.image()));
}

}  // namespace

// ---- Init ------------------------------------------------------------------------------------

RodIvizApplication::RodIvizApplication() {
    // The 600 by 240 main window is centred before it exists.
    QPointF pos;
    QSizeF size(600, 240);
    CENTERCOORDS(pos, size);

    // AppSys, and with it LOADCOLORS, runs before the dialog is set up, so it comes ahead of the
    // GetColor call below.
    AppSys();
    DbeSys();

    oAppDialog = new xb::Dialog(nullptr, nullptr, pos, size, xb::PresParams(), false);
    oAppDialog->setTaskList(true);
    oAppDialog->setTitle(QStringLiteral("НУВ Документи"));
    oAppDialog->setMinButton(false);
    oAppDialog->setMaxButton(false);
    oAppDialog->setBorder(xb::Dialog::DialogFrame);

    xb::DrawingArea* area = oAppDialog->drawingArea();
    area->setColorBG(GetColor(QStringLiteral("Static")));
    // Keys in the main area go to this object's Controller, which handles F1 and Ctrl+P first.
    area->onKeyboard = [this](int key, xb::Part*) { Controller(key); };
    const gfx::Bitmap background = ResourcePicture(QStringLiteral("BACKGROUND"));
    if (!background.isNull()) area->setBackgroundPicture(background.image());

    // The close box goes through Destroy, the same as every other shutdown.
    oAppDialog->onClose = [this](xb::Part*) { Destroy(); };

    // `lRun` stays false until PreRun confirms a firm.
    lRun = false;
    WindowQueue.clear();
}

RodIvizApplication::~RodIvizApplication() {
    // After an explicit Destroy, deleting the object does not tear down a second time.
    if (!destroyed_) Destroy();
}

void RodIvizApplication::AppSys() {
    // Character data of the tables is code page 1251, dates are "dd.mm.yyyy"
    // with the epoch 1980 and there is no user-break key: the platform layer
    // works so throughout, so nothing is to be switched here.
    LOADCOLORS();
    if (!standAlone())
        if (xb::Part* host = hostWindow()) host->disable();
    InvisibleGet::setInsertMode(true);
    // Preview backup files left over from a run that did not end normally.
    for (const QString& file : fs::list(QStringLiteral("red\\temp*.red")))
        fs::erase(QStringLiteral("red\\") + fs::fileName(file));
}

void RodIvizApplication::DbeSys() {
    // One table driver serves every table: DBF files with FPT memos and CDX
    // index files, character keys ordered by their code page 1251 bytes.
}

// ---- Create ----------------------------------------------------------------------------------

RodIvizApplication* RodIvizApplication::Create() {
    oAppDialog->create();

    MenuBar = new XMenuBar(oAppDialog, std::nullopt, std::nullopt, true);
    MainMenu(MenuBar);
    MenuBar->SetMenuPresParam();

    // Create starts with an empty value list and clears the dropped flag.
    Values.clear();
    valuesDropped_ = false;

    xb::DrawingArea* area = oAppDialog->drawingArea();
    const int w = area->currentSize().width();
    // The status line spans the drawing area 20 high. The left pane is made first and the right
    // second, and statusPane numbers panes by their place in childList. With w 600 the left pane
    // runs from 2 to 300 and the right from 300 to 599.
    StatusLine =
        new xb::Static(area, nullptr, QPointF(0, 0), QSizeF(w, 20), PresArray(QStringLiteral("aStaticPP")));
    StatusLine->setType(xb::Static::RaisedBox);
    StatusLine->create();
    auto* left = new xb::Static(StatusLine, nullptr, QPointF(2, 2), QSizeF(w / 2 - 2, 16),
                                PresArray(QStringLiteral("aStaticPP")));
    left->setOptions(xb::Static::Left | xb::Static::VCentred);
    left->create();
    auto* right = new xb::Static(StatusLine, nullptr, QPointF(w / 2, 2), QSizeF(w / 2 - 1, 16),
                                 PresArray(QStringLiteral("aStaticPP")));
    right->setOptions(xb::Static::Right | xb::Static::VCentred);
    right->create();

    nBigIcon = iconOf(110);
    nSmallIcon = iconOf(111);
    QIcon icon;
    // Every pixmap size of the small icon and then the big one goes into one QIcon, so Qt picks
    // the size each place needs.
    for (const QIcon& i : {nSmallIcon, nBigIcon})
        for (const QSize& s : i.availableSizes()) icon.addPixmap(i.pixmap(s));
    oAppDialog->setIcon(icon);

    // The help link: F1 in the main window opens the help file's contents page.
    helpLink_ = std::make_unique<HelpLink>(oAppDialog, HelpLink::contentsTopic());
    return this;
}

// ---- Run -------------------------------------------------------------------------------------

void RodIvizApplication::Run() {
    PreRun();
    // When PreRun leaves `lRun` false (no firm chosen, or an unusable hosted firm), the object is
    // destroyed and the main window never shows.
    if (!lRun) {
        Destroy();
        return;
    }
    oAppDialog->show();
    oAppDialog->setFocus();
    // The loop is local. `loop_` lets Destroy quit it and is cleared once exec returns. The `lRun`
    // test skips exec if Destroy has already run.
    QEventLoop loop;
    loop_ = &loop;
    if (lRun) loop.exec();
    loop_ = nullptr;
}

void RodIvizApplication::makeLoader() {
    QPointF pos;
    QSizeF size(400, 24);
    CENTERCOORDS(pos, size);
    // A 400 by 24 centred window without a system menu, filled by a 0 to 100 progress bar.
    Loader = new xb::Dialog(nullptr, nullptr, pos, size, xb::PresParams(), false);
    Loader->setTaskList(true);
    Loader->setTitle(QStringLiteral("Зареждане..."));
    Loader->setBorder(xb::Dialog::DialogFrame);
    Loader->setSysMenu(false);
    Loader->create();
    xb::DrawingArea* area = Loader->drawingArea();
    LoaderBar = new ProgressBar(area, nullptr, QPointF(0, 0), QSizeF(area->currentSize()));
    LoaderBar->setMaximum(100);
    LoaderBar->setMinimum(0);
    LoaderBar->create();
    Loader->setFocus();
}

void RodIvizApplication::destroyLoader() {
    // Both are QPointers, so parts already gone are skipped.
    if (LoaderBar) LoaderBar->destroy();
    if (Loader) Loader->destroy();
}

void RodIvizApplication::PreRun() {
    // Firm and year.
    if (standAlone()) {
        const Value internal = GetValue(QStringLiteral("InternalChoice"));
        // A true InternalChoice counts as a firm chosen and skips the dialog. It is set false
        // right after, so it holds for one start-up only.
        lRun = internal.toLogical() ? true : ChoiceFirm();
    } else {
        lRun = hostedFirm();
    }
    SetValue(QStringLiteral("InternalChoice"), Value(false));

    // The loader is made even without a firm and is still destroyed below.
    makeLoader();
    if (lRun) {
        Loader->show();
        LoadGlobalVariables();
        ImportNom();
        // The steps add 25, 25 and 10, and the final 40 completes the 100, even when no firm was
        // chosen.
        LoaderBar->increment(Value(25));
        // GENERATERED runs through the expression registry. Its value lists the templates it could
        // not write.
        reportUnwrittenTemplates(expr::Registry::global().call(QStringLiteral("GENERATERED")).value,
                                 Loader ? Loader->drawingArea() : nullptr);
        LoaderBar->increment(Value(25));
        if (vars::Store::global().get(QStringLiteral("N_ChangeLanguage")).toLogical())
            LOADKEYBOARDLAYOUT(QStringLiteral("bg"));
        LoaderBar->increment(Value(10));
        makeDefaultPrinterObject(Loader ? Loader->drawingArea() : nullptr);
        const QString firmDir = GetValue(QStringLiteral("%FIRM_DIR%")).toText();
        // With a firm folder, tables it already holds are restructured; otherwise they are
        // generated there.
        if (!firmDir.isEmpty()) {
            if (firmFolderHoldsTables(firmDir))
                RestructureDBF(firmDir);
            else
                GENERATEDBF(firmDir);
        }
    }
    LoaderBar->increment(Value(40));
    destroyLoader();

    const QString firmName = vars::Store::global().get(QStringLiteral("F_FirmName")).toText();
    // A blank F_FirmName falls back to the named value "Firm". Both texts show logical values in
    // dotted form.
    const QString firm = text::isBlank(firmName)
                             ? GetValue(QStringLiteral("Firm")).plainText(Value::LogicalText::Dotted)
                             : text::allTrim(firmName);
    // The empty right text clears the right pane, while nullopt would leave it.
    SetStatus(firmStatusText(firm, GetValue(QStringLiteral("Year")).plainText(Value::LogicalText::Dotted)),
              QString());
}

QString RodIvizApplication::firmStatusText(const QString& firm, const QString& year) const {
    const QString head = QStringLiteral("Фирма: ");
    const QString tail = QStringLiteral(", година: ") + year;
    xb::Static* pane = statusPane(1);
    if (!pane) return head + firm + tail;
    // A name too long for the pane gives way in its middle, so that the year
    // stays in view.
    const int room = pane->currentSize().width() - pane->textWidth(head + tail);
    return head + pane->elidedText(firm, room, Qt::ElideMiddle) + tail;
}

// ---- Destroy ---------------------------------------------------------------------------------

void RodIvizApplication::Destroy() {
    // `destroyed_` is set first, so a Destroy reached again from a window closed below returns at
    // once.
    if (destroyed_) return;
    destroyed_ = true;
    if (!standAlone()) {
        if (xb::Part* host = hostWindow()) {
            host->enable();
            host->setFocus();
        }
    }
    // Each queued window takes itself out of the queue while it goes, so work
    // from a copy; newest first, so a preview goes before its editor.
    const QList<QPointer<xb::Part>> queued = WindowQueue;
    // AddWindow does not reject repeats, so `done` keeps a window listed twice from being
    // destroyed twice. Null pointers, windows already gone, are skipped.
    QSet<xb::Part*> done;
    for (qsizetype i = queued.size() - 1; i >= 0; --i) {
        xb::Part* w = queued.at(i);
        if (!w || done.contains(w)) continue;
        done.insert(w);
        if (!w->isDestroyed()) w->destroy();
    }
    WindowQueue.clear();

    lRun = false;
    // quit() only asks the loop to stop; exec returns once control gets back to it.
    if (loop_) loop_->quit();

    // The icons are taken off the window and released, and the help link is reset while the main
    // window still exists.
    if (oAppDialog) oAppDialog->setIcon(QIcon());
    nSmallIcon = QIcon();
    nBigIcon = QIcon();
    helpLink_.reset();
    if (MenuBar) MenuBar->destroy();
    if (oAppDialog) oAppDialog->destroy();
    Values.clear();
    // After Destroy the named values are empty and flagged dropped until LoadValues or Create.
    valuesDropped_ = true;
}

// ---- named values ----------------------------------------------------------------------------

QList<RodIvizApplication::NamedValue> RodIvizApplication::SaveValues() const {
    return Values;  // QPair and Value copy by value: the copy is independent
}

void RodIvizApplication::LoadValues(const QList<NamedValue>& values) {
    // The whole list is replaced, and the dropped flag is cleared.
    Values = values;
    valuesDropped_ = false;
}

void RodIvizApplication::SetValue(const QString& name, const Value& value) {
    // An existing name is overwritten in place and a new one is appended, so SetValue never adds a
    // duplicate and keeps first-set order.
    for (NamedValue& pair : Values) {
        if (pair.first == name) {
            pair.second = value;
            return;
        }
    }
    Values.append({name, value});
}

Value RodIvizApplication::GetValue(const QString& name) const {
    for (const NamedValue& pair : Values)
        if (pair.first == name) return pair.second;
    // An unknown name gives a default Value, the same as one stored empty.
    return Value();
}

// ---- settings files --------------------------------------------------------------------------

namespace {

// Each settings file holds, and sets, the variables of its own prefix.
const QString kProgramSettings = QStringLiteral("N_*");
const QString kFirmSettings = QStringLiteral("F_*");

void restoreSettings(const QString& file, const QString& pattern, xb::Part* owner) {
    // A missing file is no error and leaves the variables as they are. A file that fails to
    // restore shows a message, and start-up goes on.
    if (!fs::isFile(file)) return;
    QString error;
    if (!vars::Store::global().restore(fs::resolve(file), pattern, &error))
        appMessage(owner, QStringLiteral("Грешка!"),
                   QStringLiteral("Файлът с настройки \"%1\" е повреден и не беше зареден.#%2")
                       .arg(fs::displayPath(file), error));
}

void saveSettings(const QString& file, const QString& pattern, xb::Part* owner) {
    QString error;
    // A failed save only shows a message.
    if (!vars::Store::global().save(fs::resolve(file), pattern, &error))
        appMessage(owner, QStringLiteral("Грешка!"),
                   QStringLiteral("Настройките не могат да бъдат записани във файла \"%1\".#%2")
                       .arg(fs::displayPath(file), error));
}

}  // namespace

void RodIvizApplication::LoadGlobalVariables() {
    // Messages are owned by the main area, or by nothing once the main window is gone.
    xb::Part* owner = oAppDialog ? oAppDialog->drawingArea() : nullptr;
    restoreSettings(QStringLiteral("config.xpf"), kProgramSettings, owner);
    const QString firmDir = GetValue(QStringLiteral("%FIRM_DIR%")).toText();
    // `firmDir` is joined without a separator, so it is expected to end in one.
    if (!firmDir.isEmpty()) restoreSettings(firmDir + QStringLiteral("firm.xpf"), kFirmSettings, owner);
}

void RodIvizApplication::SaveGlobalVariables() {
    xb::Part* owner = oAppDialog ? oAppDialog->drawingArea() : nullptr;
    saveSettings(QStringLiteral("config.xpf"), kProgramSettings, owner);
    const QString firmDir = GetValue(QStringLiteral("%FIRM_DIR%")).toText();
    if (!firmDir.isEmpty()) saveSettings(firmDir + QStringLiteral("firm.xpf"), kFirmSettings, owner);
}

// ---- status line -----------------------------------------------------------------------------

xb::Static* RodIvizApplication::statusPane(int n) const {
    if (!StatusLine) return nullptr;
    const QList<xb::Part*> panes = StatusLine->childList();
    // Panes count from 1. An index out of range, or a child that is not a Static, gives nullptr.
    if (n < 1 || n > panes.size()) return nullptr;
    return qobject_cast<xb::Static*>(panes.at(n - 1));
}

void RodIvizApplication::SetStatus(const std::optional<QString>& left, const std::optional<QString>& right) {
    if (left)
        if (xb::Static* pane = statusPane(1)) pane->setCaption(*left);
    if (right)
        if (xb::Static* pane = statusPane(2)) pane->setCaption(*right);
}

// ---- window queue and keys -------------------------------------------------------------------

void RodIvizApplication::AddWindow(xb::Part* oWindow) {
    // No duplicate check is made; RemoveWindow takes out only the first match.
    WindowQueue.append(oWindow);
}

void RodIvizApplication::RemoveWindow(xb::Part* oWindow) {
    for (qsizetype i = 0; i < WindowQueue.size(); ++i) {
        if (WindowQueue.at(i).data() == oWindow) {
            WindowQueue.removeAt(i);
            return;
        }
    }
}

bool RodIvizApplication::CheckWindow(xb::Part* oWindow) const {
    for (const QPointer<xb::Part>& w : WindowQueue)
        if (w.data() == oWindow) return true;
    return false;
}

void RodIvizApplication::DisableWindows(xb::Dialog* by) {
    for (const QPointer<xb::Part>& w : WindowQueue) {
        if (!w) continue;
        // Given a dialog, each window is disabled through that dialog's disableWindow; otherwise
        // directly. Windows already gone are skipped.
        if (by)
            by->disableWindow(w);
        else
            w->disable();
    }
}

void RodIvizApplication::EnableWindows() {
    for (const QPointer<xb::Part>& w : WindowQueue)
        if (w) w->enable();
}

QList<xb::Part*> RodIvizApplication::windowQueue() const {
    QList<xb::Part*> list;
    // Windows already gone stay in the list as nullptr.
    for (const QPointer<xb::Part>& w : WindowQueue) list.append(w.data());
    return list;
}

void RodIvizApplication::Controller(int nKey) {
    if (nKey == 16) {  // Ctrl+P
        PROBA();
        return;
    }
    // F1 is taken only once the help link exists; before Create it passes on like any other key.
    if (nKey == xb::key::F1 && helpLink_) {
        helpLink_->Show();
        return;
    }
    // Every other key goes to the free Controller with the main drawing area.
    if (oAppDialog) ::Controller(nKey, oAppDialog->drawingArea());
}

RodIvizApplication* RodIvizApplication::current() {
    // Gives nullptr when TheApp() is empty or not of this class.
    return dynamic_cast<RodIvizApplication*>(TheApp());
}

void RodIvizApplication::makeCurrent(RodIvizApplication* app) {
    // A destroyed object must not be made current.
    Q_ASSERT(!app || !app->isDestroyed());
    vars::Store::global().set(QStringLiteral("D_TheApp"), app ? theAppValue(app) : Value());
    if (DatabaseEngine* engine = DbEngine()) engine->SetAppContext(app);
}
