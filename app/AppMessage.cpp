/*
 * Every message goes through one function-local responder: while one is set it answers, otherwise
 * a ButtonsBox is created and run.
 */
#include "app/AppMessage.h"

#include "ui/ButtonsBox.h"

namespace {

MessageResponder& responder() {
    static MessageResponder r;
    return r;
}

}  // namespace

int appMessage(xb::Part* owner, const QString& title, const QString& text, const QStringList& buttons) {
    if (responder()) return responder()(title, text, buttons);
    return (new ButtonsBox(owner, title, text, buttons))->Create()->Run();
}

void setMessageResponder(MessageResponder r) {
    responder() = std::move(r);
}
