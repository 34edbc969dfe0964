// A grid file that uses the data store below it: allowed. (Not compiled.)
#include "data/Store.h"
#include "platform/gui/GridBrowse.h"
#include "ui/SharedColors.h"
