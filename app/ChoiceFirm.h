#pragma once
// The menu command ChoiceFirm: the firm choice over the running application;
// after a confirmed choice the application object is replaced by a new one
// for the chosen firm, which runs inside this command until its main window
// closes.

void ChoiceFirm();
