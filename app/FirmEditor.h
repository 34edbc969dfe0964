#pragma once
// The firm editor "Редакция на фирми/отчетни години": a list of the firm
// names of the firm list and the buttons "Нова фирма" (the new-firm dialog),
// "Нова година" (the next accounting year of the selected firm) and "Изход".
//
// Opened from the menu it has no parent: it blocks nothing and runs no loop
// of its own. Opened from the firm choice dialog (its parent) it disables that
// dialog and runs its own loop until it closes. It stays open after a new firm
// or year; both ask for a restart of the program before they can be chosen.

#include <QPointer>
#include <QStringList>

#include "platform/gui/Dialog.h"
#include "platform/gui/PushButton.h"
#include "ui/XbpModComboBox.h"

class FirmEditor : public xb::Dialog {
    Q_OBJECT
  public:
    // Init; `parent` is the window that opens the editor, or nullptr.
    explicit FirmEditor(xb::Part* parent = nullptr);

    FirmEditor* Create();
    // Fills the list, shows the window and, with a parent, runs the loop.
    void Run();
    // The action of "Нова година": after a confirmation, the folders and the
    // row of the year after the firm's latest. False after a step that failed
    // (with its message), true otherwise (also when the user declined).
    bool NewYear();
    // The action of "Нова фирма".
    void NewFirm();
    void Destroy();
    void destroy() override { Destroy(); }

    QPointer<XbpModComboBox> FirmChoice;
    QPointer<xb::PushButton> NewFirmButton;
    QPointer<xb::PushButton> NewYearButton;
    QPointer<xb::PushButton> ExitButton;
    const QStringList& firms() const { return Firms; }

  private:
    void PreRun();
    xb::PushButton* makeButton(const QString& caption, double x, bool confirming);

    QStringList Firms;
    QPointer<xb::Part> Parent;
    bool lRun = true;
};

// The public entry: makes, creates and runs a firm editor.
void EditFirm(xb::Part* parent = nullptr);
