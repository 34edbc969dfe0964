#pragma once
// The window toolkit of the system: dialogs, drawing areas and controls over Qt
// Widgets (namespace xb). Include this header for all of it.
//
// How it fits together
// --------------------
// Every window and control is a Part (Part.h): a QObject that owns one Qt
// widget. A part is constructed with parent, owner, position, size,
// presentation parameters and visibility, gets its settings, and create()
// makes its widget. Parts form a tree beside the widget tree; destroy() hides a
// part and deletes it (with its children) from the event loop.
//
// How a key travels. A key press reaches the focused widget (or the active
// window when nothing has the focus; a dialog hands such keys to its drawing
// area). The part's event filter sees it before Qt does, turns it into one key
// code (KeyCodes.h) and calls handleEvent(keyboard) -> keyboard(code). The
// toolkit's keyboard() runs the part's keyboard callback first, then the
// default of the key: Tab and Shift+Tab move the focus along the tab stops of
// the window; a key the control uses (usesKey: characters in an entry field,
// Space on a button, Up and Down in a list) is handed to the Qt widget's own
// handling; any other key goes on to the parent part's keyboard() - its
// callback, then its default - so Enter and Esc typed on a push button reach
// the drawing area's keyboard callback. Qt's own passing of unused key events
// to parent widgets is stopped, so every key is handled once. Posted keyboard
// events (Events.h) take the same road from handleEvent on.
//
// How a modal loop ends. A modal window runs Dialog::runModal(), a QEventLoop
// nested in the handler that opened it; every window keeps being served by it.
// Dialog::destroy() (or endModal()) quits that loop, and the code after
// runModal() continues. So does the destruction of the window the modal one
// serves (the application ending under a box): the code after runModal()
// then finds no answer, and leaves the window that is gone alone; an answer
// given in the same moment as that destruction is none (a box's Run() gives
// 0 once the window it serves has gone). A window
// destroyed inside its loop may be deleted before that code runs (events
// processed by a handler after the destroy run its deferred delete), so a
// modal window's buttons and close box only set its answer and call
// endModal(); the code after runModal() reads the answer and then destroys
// the window.
//
// How geometry converts. Positions are pixels from the lower-left corner of
// the parent's area (of the screen for a top-level window), y upwards; sizes
// are width and height. Geometry.h converts them, in that one place, to Qt's
// top-left rectangles (Qt top = area height - y - height). A part keeps its
// toolkit position, so when its parent is resized it is placed again and keeps
// its distance from the parent's bottom edge. A top-level dialog's size
// includes its frame (borderSize()); its drawing area is the rest.
//
// A top-level dialog that is disabled refuses input (keys, mouse, close box)
// without greying: at its close box it stays, and the window that disabled it
// comes to the front; controls are disabled the Qt way, greyed.

#include "platform/gui/AppServices.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DataLink.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/DrawingArea.h"
#include "platform/gui/EntryField.h"
#include "platform/gui/Events.h"
#include "platform/gui/FontDialog.h"
#include "platform/gui/Geometry.h"
#include "platform/gui/HelpWindow.h"
#include "platform/gui/KeyCodes.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MultiLineEdit.h"
#include "platform/gui/Part.h"
#include "platform/gui/PresParams.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/RadioButton.h"
#include "platform/gui/ScrollBar.h"
#include "platform/gui/SpinButton.h"
#include "platform/gui/Static.h"
#include "platform/gui/TabPage.h"
