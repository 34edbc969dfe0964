#pragma once
// The last steps that the new-firm dialog and the firm editor's new year
// share once the firm number is known: under the firm list held for
// exclusive use, make the firm folder and append its row, and tell the user
// how it went.

#include <QString>

#include "app/FirmList.h"

namespace xb {
class Part;
}

enum class FirmOpening { NewFirm, NewYear };

// The message of a firm list that cannot be taken for a new firm or year
// (another workstation has it open, or it cannot be opened), with the reason
// that ExclusiveFirmList::error() gives.
QString firmListUnavailableText(const QString& why);

// Makes the folders of `row` below `prefix` and appends the row to the list
// (see ExclusiveFirmList::openFirmFolder), closes the list and shows the
// error box or the success message (owned by `owner`). True when made.
bool openFirmFolderAndTell(xb::Part* owner, FirmOpening what, ExclusiveFirmList& list, const QString& prefix,
                           const FirmRow& row);
