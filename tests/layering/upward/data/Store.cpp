// A data store file that reaches up into the windows: the check must name
// both lines. (Not compiled; read by the include check's own test.)
#include <QWidget>

#include "data/Store.h"
#include "platform/table/Engine.h"
#include "ui/ButtonsBox.h"
