#pragma once
// Line helpers of the template file.

#include <QString>
#include <QStringList>

// The lines of a text, split at every CR LF pair. A text that ends with CR LF has
// no empty last line, "" gives no line, a CR or LF alone does not split, and two
// pairs in a row give an empty line between them.
QStringList TXTLINE_5(const QString& text);

// Whether the template writer indents its lines; set by a write while it runs.
extern thread_local bool lSaveFileReadable;

// n blanks while lSaveFileReadable is set, else "".
QString RSPACE(int n);
