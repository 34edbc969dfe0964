#pragma once
// The name prompt of a save: a small dialog titled "Моля, въведете
// име/описателен текст за документа:" with one entry line of at most 50
// characters and the buttons "ОК" and "Отказ". While it runs its parent window
// refuses input; Run returns the typed name without blanks at either end ("ОК"
// on an empty line confirms an empty name), or nothing when the prompt was
// cancelled ("Отказ", Esc or the close box). A pasted or dropped name comes in
// as typing would give it (breaks become blanks; what code page 1251 cannot
// hold is left out, with a tone). It is not in the application's window queue.
//
// Use: construct with the parent window, Create(proposed name), Run().

#include <QPointer>
#include <QString>
#include <optional>

#include "platform/gui/Dialog.h"
#include "platform/gui/EntryField.h"

class DocumentName : public xb::Dialog {
    Q_OBJECT
  public:
    // Init.
    explicit DocumentName(xb::Part* oParent);

    DocumentName* Create(const QString& cName);
    std::optional<QString> Run();
    void Destroy();
    void destroy() override { Destroy(); }

    std::optional<QString> Result;  // the confirmed name; nothing until "ОК"
    QPointer<xb::EntryField> NameField;

    static QString titleText() { return QStringLiteral("Моля, въведете име/описателен текст за документа:"); }

  private:
    void PreRun();
    // Ends the prompt's loop; Run destroys the prompt after it.
    void endRun();

    QPointer<xb::Part> Focus;   // had the input focus before the prompt
    QPointer<xb::Part> Parent;  // refuses input while the prompt runs
    bool lRun = false;
};
