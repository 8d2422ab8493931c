#pragma once
// The base of enemy behaviours: a controller of one class of object that runs a state machine.
// The current state is a member operation of the concrete controller; it runs once per update,
// reads how many frames it has run (getPhaseFrame) and, at its limit, installs the next state,
// which starts again at frame 0. Family bases (fighters, eggs ...) derive from this with typed
// access to their parts.
//
// Free fliers add the world's scroll velocity, turned into their layer, to their own motion every
// frame (scrollInLayer), so that a "straight" mover keeps its place over the scrolling terrain.

#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/HaveParent.h"
#include "world/IGame.h"
#include "world/Message.h"
#include "world/TControler.h"

namespace trenzel {

template <class T, class Self>
class EnemyControler : public TControler<T> {
public:
    using Phase = void (Self::*)();

    // Starts in the given state (none: the controller does nothing on update).
    explicit EnemyControler(Phase first = nullptr) : phase_(first) {}

    void onUpdate(UpdateMessage* message) override
    {
        TControler<T>::onUpdate(message);
        if (!phase_ || !this->getObject())
            return;
        const Phase running = phase_;
        const unsigned changes = changes_;
        (static_cast<Self*>(this)->*running)();
        if (changes_ == changes)
            ++phaseFrame_;
    }

    Phase getPhase() const { return phase_; }
    // Frames the current state has run before this one: 0 on its first.
    int getPhaseFrame() const { return phaseFrame_; }

protected:
    // The next update runs this state from its frame 0.
    void setPhase(Phase next)
    {
        phase_ = next;
        phaseFrame_ = 0;
        ++changes_;
    }

    // The world's scroll velocity in the frame of the object's parent (as it is, for an object
    // without a parent frame).
    vesk::vector4 scrollInLayer()
    {
        const vesk::vector4& scroll = getScrollVelocity();
        if constexpr (HasParentFrame<T>::value) {
            if (this->getObject()->getParent())
                return vesk::transformDirection(this->getObject()->getParentInverseMatrix(), scroll);
        }
        return scroll;
    }

private:
    Phase phase_;
    int phaseFrame_ = 0;
    unsigned changes_ = 0;
};

} // namespace trenzel
