/*
 * Makes each copy the first time it is asked for, then only refreshes its pixels on later
 * captures.
 */
#include "render/FrameCopies.h"

#include <GL/gl.h>

namespace trenzel {

FrameBuffer* FrameCopies::capture(bool front)
{
    vesk::Ref<FrameBuffer>& copy = front ? front_ : back_;
    if (!copy)
        copy = new FrameBuffer(front ? GL_FRONT : GL_BACK);
    copy->capture();
    return copy.get();
}

void FrameCopies::release()
{
    front_.reset();
    back_.reset();
}

} // namespace trenzel
