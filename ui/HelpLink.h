#pragma once
// The help link of a window: the help file of the system ("NUV_VUDI.rcc" in
// the program folder, unless another file is named) and the topic that F1 in
// the window opens. The window keeps the link and hands F1 to it; the menu
// command Help() opens the contents page the same way.

#include <QPointer>
#include <QString>

#include "platform/gui/Part.h"

class QWidget;

class HelpLink {
  public:
    // The contents page, the topic of the main window.
    static QString contentsTopic() { return QStringLiteral("html\\contents.html"); }

    HelpLink(xb::Part* owner, QString topic, QString file = QString());

    xb::Part* owner() const { return owner_; }
    const QString& topic() const { return topic_; }

    // Opens the help file at the topic in a help window over the owner's
    // window (or on its own, without an owner) and returns the window; a help
    // file that cannot be opened is reported in a message box (nullptr).
    QWidget* Show() const;

  private:
    QPointer<xb::Part> owner_;
    QString topic_;
    QString file_;
};
