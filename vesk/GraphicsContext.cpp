/*
 * Keeps one process-wide flag, false until setGraphics(true), which hasGraphics reads
 * unsynchronised.
 */
#include "vesk/GraphicsContext.h"

namespace vesk {

namespace {
bool graphics = false;
} // namespace

bool hasGraphics() { return graphics; }

void setGraphics(bool on) { graphics = on; }

} // namespace vesk
