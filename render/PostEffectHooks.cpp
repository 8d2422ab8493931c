/*
 * Makes the bloom object and hands frame-copy requests on to the FrameCopies member it owns.
 */
#include "render/PostEffectHooks.h"

#include "render/Bloom.h"

namespace trenzel {

void PostEffectHooks::createBloom(Game&) { new Bloom; }

FrameBuffer* PostEffectHooks::captureFrameCopy(Game&, bool front) { return copies_.capture(front); }

void PostEffectHooks::releaseFrameCopies(Game&) { copies_.release(); }

} // namespace trenzel
