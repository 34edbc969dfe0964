#pragma once
// The firm choice dialog "Избор на фирма за работа": a list of the years of
// the firm list (latest first), the firms of the selected year (ascending),
// and the buttons "Избор", "Редакция" (the firm editor, modal over the
// dialog) and "Изход". It runs its own event loop until a firm is chosen or the
// dialog is closed (Esc, the close box, "Изход").

#include <QPointer>

#include "app/FirmList.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/PushButton.h"
#include "ui/XbpModComboBox.h"

class FirmChoiceDialog : public xb::Dialog {
    Q_OBJECT
  public:
    FirmChoiceDialog();

    // Builds the dialog and its controls, fills the lists and shows it.
    FirmChoiceDialog* Create();
    // Runs the dialog's loop; true when "Избор" ended it with a year and a
    // firm selected.
    bool Run();

    // The choice: the year's text, the firm's name and which entry of that
    // name it is (1 for the first entry of a name, 2 for the second, ...).
    QString selectedYear() const;
    QString selectedFirm() const;
    int selectedOccurrence() const;

    // Fills the firm list with the firms of a year; no firm is selected.
    void fillFirms(const QString& year);

    QPointer<XbpModComboBox> YearList;
    QPointer<XbpModComboBox> FirmList;
    QPointer<xb::PushButton> ChooseButton;
    QPointer<xb::PushButton> EditButton;
    QPointer<xb::PushButton> ExitButton;

  private:
    XbpModComboBox* makeList(const QPointF& pos, const QSizeF& size);
    xb::PushButton* makeButton(const QString& caption, const QPointF& pos, bool confirming);
    bool result_ = true;
};
