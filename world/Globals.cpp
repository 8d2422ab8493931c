/*
 * Keeps one lazily built root layer behind a plain pointer, which the destructor clears so that
 * getInstance() never returns a deleted object.
 */
#include "world/Globals.h"

#include "world/IGame.h"

namespace trenzel {

namespace {
Globals* instance = nullptr; // main thread only
} // namespace

Globals* Globals::getInstance()
{
    if (!instance)
        instance = new Globals;
    return instance;
}

Globals::Globals() { retain(); }

Globals::~Globals()
{
    if (instance == this)
        instance = nullptr;
}

const vesk::vector4& Globals::getPosition()
{
    // With w = 1 the matrix's translation counts; the next call overwrites the returned
    // reference's value.
    position_ = vesk::transformPoint(getWorldMatrix(), vesk::vector4(0.0f, 0.0f, 0.0f, 1.0f));
    return position_;
}

const vesk::matrix44& Globals::getMatrix() { return getWorldMatrix(); }

const vesk::matrix44& Globals::getComposedMatrix() { return getWorldMatrix2(); }

void Globals::onDestroy(DestroyMessage*) {}

} // namespace trenzel
