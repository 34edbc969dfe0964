// The toolkit builds on Qt Widgets: allowed. (Not compiled.)
#include <QWidget>
#include <QtWidgets/QLineEdit>

#include "platform/gui/Window.h"
