// The firm choice: RodIvizApplication::ChoiceFirm (the dialog and what a
// confirmed choice sets) and the menu command ChoiceFirm.

#include "app/ChoiceFirm.h"

#include "app/AppMessage.h"
#include "app/FirmChoiceDialog.h"
#include "app/FirmFolders.h"
#include "app/ProcessVariables.h"
#include "app/RodIvizApplication.h"
#include "app/Rodiviz.h"
#include "platform/fs/Path.h"
#include "platform/text/XbaseString.h"

using vars::Value;

bool RodIvizApplication::ChoiceFirm(bool overWindows) {
    // The dialog is destroyed only at the end, after its selection has been read.
    auto* dialog = new FirmChoiceDialog();
    dialog->Create();
    if (overWindows) {
        // Kept above the main window, the first one it disables.
        if (oAppDialog) dialog->disableWindow(oAppDialog);
        DisableWindows(dialog);
    }
    // The main window the choice runs over: once it has gone (the program
    // ending while the choice runs), a choice made in the same moment opens
    // nothing.
    const bool serves = overWindows && oAppDialog;
    const QPointer<xb::Part> served(serves ? oAppDialog.data() : nullptr);
    bool result = dialog->Run();
    // The QPointer empties if the main window object is deleted, and isGone() covers one that is
    // closing; either way the choice is dropped.
    if (serves && (!served || served->isGone())) result = false;
    if (result) {
        const QString year = dialog->selectedYear();
        const QString firm = dialog->selectedFirm();
        const std::optional<QList<FirmRow>> rows = readFirmList();
        // selectedOccurrence() tells apart rows that share a year and a firm name. An unreadable
        // list or no match makes the choice fail with no message.
        const std::optional<FirmRow> row =
            rows ? findFirmRow(*rows, year, firm, dialog->selectedOccurrence()) : std::nullopt;
        const QString dir = row ? text::rTrim(row->dir) : QString();
        if (!row) {
            result = false;
        } else if (!isValidFirmFolder(dir)) {
            appMessage(
                dialog->drawingArea(), QStringLiteral("Грешка!"),
                QStringLiteral("Папката на фирмата \"%1\" във FIRMS.DBF не може да бъде използвана:#"
                               "тя трябва да е пълен път без \".\" и \"..\", завършващ с папка \"VUDI\".")
                    .arg(fs::displayPath(dir)));
            result = false;
        } else {
            // The folder gets a trailing separator so paths can be appended to it; the name and
            // the year are stored without trailing blanks.
            SetValue(QStringLiteral("%FIRM_DIR%"), Value(withTrailingSeparator(dir)));
            SetValue(QStringLiteral("Firm"), Value(text::rTrim(row->name)));
            SetValue(QStringLiteral("Year"), Value(text::rTrim(row->year)));
            resetFirmVariables();
            LoadGlobalVariables();
        }
    }
    dialog->destroy();
    return result;
}

void ChoiceFirm() {
    RodIvizApplication* app = RodIvizApplication::current();
    if (!app) return;
    // Taken before the dialog gets the focus, so the focus can be given back if nothing is chosen;
    // a part destroyed meanwhile is skipped.
    QPointer<xb::Part> focused = xb::focusPart();
    if (app->ChoiceFirm(true)) {
        // The old application's values are saved before it is destroyed. They are loaded only
        // after makeCurrent(), so the new object is already current when they arrive.
        const QList<RodIvizApplication::NamedValue> values = app->SaveValues();
        app->Destroy();
        auto* next = new RodIvizApplication();
        keepApplicationObject(next);
        next->Create();
        RodIvizApplication::makeCurrent(next);
        next->LoadValues(values);
        next->SetValue(QStringLiteral("InternalChoice"), Value(true));
        next->Run();
        return;
    }
    // With no choice, the windows that ChoiceFirm(true) disabled are enabled again. The main
    // window is enabled separately because the dialog disabled it itself.
    app->EnableWindows();
    if (xb::Dialog* main = app->AppDialog()) main->enable();
    if (focused) focused->setFocus();
}
