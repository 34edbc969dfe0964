// A program entry that reaches Qt Widgets itself, not through the toolkit: the
// check must name the two Widgets lines and no Qt Gui header. (Not compiled.)
#include <QApplication>
#include <QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <qaction.h>

#include "platform/gui/Application.h"
