#pragma once
// The uninstaller's message box: an icon (the question mark unless another
// picture is asked for, such as the warning sign), a text ("#" starts a new
// line) and a row of buttons, one of which has the focus when the box opens
// (Enter presses it). ask() runs it modally and returns the 1-based number of
// the pressed button, or 0 when it was closed with Esc or its close box.

#include <QStringList>

#include "platform/gui/Dialog.h"
#include "setup/SetupResources.h"

class QuestionBox : public xb::Dialog {
    Q_OBJECT
  public:
    QuestionBox(const QString& title, const QString& text, const QStringList& captions, int focused);
    static int ask(const QString& title, const QString& text, const QStringList& captions, int focused,
                   SetupPicture picture = SetupPicture::Help);

    QuestionBox* Create();
    int Run();

    int Result = 0;

  private:
    QString Text;
    QStringList Captions;
    int Focused = 1;
    SetupPicture Picture = SetupPicture::Help;
};
