// The caption height: what the window toolkit reports for its frames.

#include "platform/gui/Desktop.h"
#include "winutil/WinUtil.h"

extern "C" int CaptionHeight(void) {
    return xb::systemMetric(4);
}
