#pragma once
// The new-firm dialog "Откриване на нова фирма": the first accounting year
// (2000 to 2100, the current year at first) and the firm name (50 characters).
// "ОК" makes the firm (MakeNewFirm) and closes the dialog; "Отказ", Esc and
// the close box close it with nothing made. The dialog disables the window
// that opened it and runs its own loop until it closes.

#include <QPointer>

#include "platform/gui/Dialog.h"
#include "platform/gui/PushButton.h"
#include "ui/XbpModSpinButton.h"
#include "ui/controls/XbpGet.h"

class NewFirmEditor : public xb::Dialog {
    Q_OBJECT
  public:
    // Init; `parent` is the firm editor.
    explicit NewFirmEditor(xb::Part* parent = nullptr);

    NewFirmEditor* Create();
    void Run();
    void Destroy();
    void destroy() override { Destroy(); }
    // Gives the firm the next number, makes its folders and appends its row to
    // the firm list, all while the list is held for exclusive use. True when
    // made (and in hosted mode, where it does nothing); false, after a
    // message, when the data folder is unknown, the list is busy, the numbers
    // are used up or a folder cannot be made.
    bool MakeNewFirm(const QString& year, const QString& name);
    // The action of "ОК".
    void Confirm();

    QPointer<XbpModSpinButton> ChoiceYear;
    QPointer<XbpGet> ChoiceName;
    QPointer<xb::PushButton> OkButton;
    QPointer<xb::PushButton> CancelButton;

  private:
    QPointer<xb::Part> Parent;
    bool lRun = true;
    vars::Value name_ = vars::Value(QString(50, u' '));
};
