#pragma once
// The message and choice box: a modal dialog with a title, a text ("#" starts
// a new line) and a row of push buttons. Run() returns the 1-based number of
// the pressed button, or 0 when the box was closed with Esc or its close box,
// or when the window it serves (its owner's) went while it ran: then a button
// pressed in the same moment is no answer.
// While it runs, its owner refuses input (modal mode 1), or every window of the
// application's window queue does (any other mode).
//
// Callers chain construction, Create() and Run():
//     int answer = (new ButtonsBox(owner, title, text, {"Да", "Не"}))->Create()->Run();
// A button, Esc or the close box ends the box's loop; Run then takes the
// answer and destroys the box, which deletes itself later.

#include <QStringList>

#include "platform/gui/Dialog.h"

class ButtonsBox : public xb::Dialog {
    Q_OBJECT
  public:
    explicit ButtonsBox(xb::Part* owner, const QString& title = QString(), const QString& text = QString(),
                        const QStringList& captions = {QStringLiteral("ОК")}, int modalMode = 1);

    ButtonsBox* Create();
    int Run();
    void Destroy();

    int Result = 0;

    const QStringList& choices() const { return Choices; }
    const QString& text() const { return Text; }

  private:
    void PreRun();
    void SetModalMode();
    void ResetModalMode();
    // The window that refuses input for the owner (its dialog when the owner is
    // a drawing area or a control).
    xb::Part* ownerWindow() const;

    QStringList Choices;
    int ModalMode = 1;
    QString Text;
    bool lRun = false;
};
