/*
 * Each marker shrinks onto its target and ends with it or with its holder, while one drawer per
 * game keeps the list. Lifetime goes by count: a marker starts with one hold, the drawer's, and
 * deletes itself when the last hold is released.
 */
#include "player/LockMarker.h"

#include <algorithm>

#include "world/EffectMedia.h"
#include "media/Audio.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

namespace {

LockMarker::Drawer* drawer = nullptr;
const IGame* drawerGame = nullptr;

vesk::vector4 centreOf(GameObject* o)
{
    Solid* solid = toSolid(o);
    return solid ? solid->getCenter() : o->getPosition();
}

} // namespace

LockMarker::Drawer& LockMarker::Drawer::get()
{
    IGame* game = &getGame();
    // A drawer made for another game is not reused; the new one takes its place in the two
    // file-level pointers.
    if (!drawer || drawerGame != game) {
        drawer = new Drawer;
        drawerGame = game;
    }
    return *drawer;
}

LockMarker::Drawer::~Drawer()
{
    // An earlier game's drawer may be destroyed after a new one was made, and must not clear the
    // new one's entry.
    if (drawer == this) {
        drawer = nullptr;
        drawerGame = nullptr;
    }
}

LockMarker::LockMarker(GameObject* target, GameObject* holder) : target_(target), holder_(holder)
{
    follow();
    playSound("lock.wav", SoundChannel::lockOn);
    Drawer::get().add(this);
}

void LockMarker::release()
{
    if (--holds_ == 0)
        delete this;
}

void LockMarker::follow()
{
    if (target_)
        setPosition(centreOf(target_));
    setScale(vesk::vector4(size_, size_, size_, 0.0f));
    // Alpha is 0 at size 120 and about 0.83 at size 20.
    color_.w = std::min(1.0f - size_ / 120.0f, 1.0f);
}

void LockMarker::onUpdate(UpdateMessage* message)
{
    HaveSprite<HaveTransform<IEffect>>::onUpdate(message);
    if (!target_ || target_->isKilled() || !holder_ || holder_->isKilled()) {
        // Both may be deleted while a ship still holds the marker.
        target_ = nullptr;
        holder_ = nullptr;
        getMessageServer()->sendDestroy(this, this, DestroyMessage::NORMAL);
        return;
    }
    // Thirteen updates bring 120 down to 20; the last step, from 24, is cut short.
    if (size_ > 20.0f)
        size_ = std::max(size_ - 8.0f, 20.0f);
    follow();
}

} // namespace trenzel
