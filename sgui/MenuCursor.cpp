/*
 * Keeps one program-wide cursor pointer, null until set; the latest call wins.
 */
#include "sgui/MenuCursor.h"

namespace sgui {

namespace {
IMenuCursor* installed = nullptr;
} // namespace

void setMenuCursor(IMenuCursor* cursor) { installed = cursor; }

IMenuCursor* getMenuCursor() { return installed; }

} // namespace sgui
