#pragma once
// Script objects with a place in the world: an actor counts its own frames from 0 and runs its
// script at its position; a scrolled actor also travels with the world's scroll, so that what it
// releases appears where the scrolling terrain has brought it. They end themselves when done.

#include <string>

#include "world/HaveParent.h"
#include "world/Optional.h"

namespace trenzel {

class UpdateMessage;

class Actor : public Optional {
public:
    void onUpdate(UpdateMessage* message) override;
    std::string toString() override;

    int getFrame() const { return frame_; }

protected:
    // The script of the actor's frame; the first is frame 0.
    virtual void act(int frame) = 0;
    // Sends Kill to itself; the script runs no more.
    void end();
    // Moves before the script runs each frame.
    virtual void travel() {}

private:
    int frame_ = 0;
    bool ended_ = false;
};

// Under a layer (the root unless given another); moves by the scroll velocity, turned into its
// parent's frame, every frame before its script.
class ScrolledActor : public HaveParent<Actor> {
public:
    ScrolledActor();

protected:
    void travel() override;
};

} // namespace trenzel
