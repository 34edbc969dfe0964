#pragma once
// The keyboard navigation of every dialog, bound as the keyboard callback of
// the dialog's drawing area:
//   Esc             posts a close event to the owner of `object` (the dialog);
//   Enter           on a push button posts it an activate event; elsewhere the
//                   parent of the focused control handles Tab at once (the focus
//                   moves on), and with the setting N_FastWork a push button
//                   that now has the focus and whose cargo is true is pressed;
//   Left, Up        post Shift+Tab to the focused control;
//   Right, Down     post Tab to the focused control;
//                   Up and Down are left alone in a combo box of the toolkit's
//                   own class (class name exactly "XbpComboBox");
//   F10             posts the close event when closeOnF10 is true.
// Every other key does nothing.

namespace xb {
class Part;
}

void Controller(int key, xb::Part* object, bool closeOnF10 = false);
