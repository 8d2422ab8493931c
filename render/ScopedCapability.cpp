#include "render/ScopedCapability.h"

#include <GL/gl.h>

namespace trenzel {

namespace {

void set(unsigned int capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

ScopedCapability::ScopedCapability(unsigned int capability, bool on)
    : capability_(capability), was_(glIsEnabled(capability) == GL_TRUE), on_(on)
{
    if (was_ != on_)
        set(capability_, on_);
}

// Always, since what ran in the scope may have switched it.
ScopedCapability::~ScopedCapability() { set(capability_, was_); }

} // namespace trenzel
