#pragma once
// The help link of a window: the help file of the system ("NUV_VUDI.rcc" in
// the program folder) and the topic that F1 in the window opens. The window
// keeps the link and hands F1 to it; the menu command Help() opens the
// contents page the same way.

#include <QPointer>
#include <QString>

#include "platform/gui/Part.h"

class HelpLink {
  public:
    // The contents page, the topic of the main window.
    static QString contentsTopic() { return QStringLiteral("html\\contents.html"); }

    HelpLink(xb::Part* owner, QString topic);

    xb::Part* owner() const { return owner_; }
    const QString& topic() const { return topic_; }

    // Opens the help file at the topic in a help window over the owner's
    // window; a help file that cannot be opened is reported in a message box.
    void Show() const;

  private:
    QPointer<xb::Part> owner_;
    QString topic_;
};
