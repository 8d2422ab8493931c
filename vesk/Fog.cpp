/*
 * Forwards to the GL helpers; destruction takes the same path as disable().
 */
#include "vesk/Fog.h"

namespace vesk {

Fog::~Fog() { disableGL(); }

void Fog::enable() { enableGL(); }

void Fog::disable() { disableGL(); }

} // namespace vesk
