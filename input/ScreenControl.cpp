/*
 * Keeps one process-wide screen control pointer, which is null until a control is installed.
 */
#include "input/ScreenControl.h"

namespace trenzel {

namespace {
IScreenControl* installedControl = nullptr;
}

void setScreenControl(IScreenControl* control) { installedControl = control; }

IScreenControl* getScreenControl() { return installedControl; }

} // namespace trenzel
