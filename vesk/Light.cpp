/*
 * Shares the GL lights out through one table, owners: construction claims the first null entry,
 * destruction clears it, and a Light without a slot skips every GL call.
 */
#include "vesk/Light.h"

namespace vesk {

namespace {

// Which Light owns GL_LIGHT0 + i.
const Light* owners[Light::slotCount] = {};

} // namespace

Light::Light()
{
    for (int i = 0; i < slotCount; ++i) {
        if (owners[i] == nullptr) {
            owners[i] = this;
            slot_ = i;
            break;
        }
    }
}

Light::~Light()
{
    if (slot_ < 0)
        return;
    // Comes before the slot is freed, while it still belongs to this Light.
    disable();
    owners[slot_] = nullptr;
}

void Light::enable()
{
    if (slot_ < 0)
        return;
    enabled_ = true;
    enableGL();
}

void Light::disable()
{
    if (slot_ < 0)
        return;
    enabled_ = false;
    disableGL();
}

bool Light::isSlotTaken(int i) { return i >= 0 && i < slotCount && owners[i] != nullptr; }

} // namespace vesk
