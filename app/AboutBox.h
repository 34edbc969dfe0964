#pragma once
// The about box "За НУВ Документи...": a picture with the maker's web address
// as a link over it, the product's name, version and purpose with the maker's
// details, and "ОК". While it is open the main window and every other window
// of the window queue refuse input; it has no event loop of its own.

#include <QPointer>

#include "platform/gui/Dialog.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Static.h"

class AboutBox : public xb::Dialog {
    Q_OBJECT
  public:
    // Init: the window object, and the box joins the window queue.
    AboutBox();

    AboutBox* Create();
    // Shows the box over the disabled windows and returns at once.
    void Run();
    void PreRun();
    // Leaves the queue, enables the other windows and the main window (which
    // gets the focus) and releases the box. Also the box's destroy(), so the
    // application can take it down.
    void Destroy();
    void destroy() override { Destroy(); }

    xb::PushButton* okButton() const { return oOK; }
    xb::Static* link() const { return oLink; }
    xb::Static* text() const { return oText; }

    // The lines of the text (CR LF between them): name and version, purpose,
    // an empty line and the maker's copyright, bank and account lines.
    static QString aboutText();

  private:
    QPointer<xb::PushButton> oOK;
    QPointer<xb::Static> oLink;
    QPointer<xb::Static> oText;
};

// The menu command: makes, creates and runs an about box.
void About();
