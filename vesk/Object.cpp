/*
 * Drops one reference; a previous count of 1 means nobody else holds the object.
 */
#include "vesk/Object.h"

namespace vesk {

void Object::release() const
{
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

} // namespace vesk
