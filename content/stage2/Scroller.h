#pragma once
// Moves stage 2's world: over n frames the scroll velocity carries −v ÷ n more, so the world
// shifts by −v (the ship flies on by v). Scrollers that overlap add up, and each takes back
// exactly its own share when its frames are over.

#include <string>

#include "vesk/vector4.h"
#include "world/Optional.h"

namespace trenzel::stage2 {

class Scroller : public Optional {
public:
    Scroller(const vesk::vector4& v, int frames);

    void onUpdate(UpdateMessage* message) override;
    std::string toString() override;

    const vesk::vector4& getShare() const { return share_; }

private:
    vesk::vector4 share_;
    int frames_;
    int frame_ = 0;
    int born_;
    bool done_ = false;
};

} // namespace trenzel::stage2
