#pragma once
// Stage 5's boss "main". Until its fight is built it leaves at once, so the stage runs on to its
// result.

#include "world/Optional.h"

namespace trenzel {
class StageBase;
}

namespace trenzel::stage5 {

class Boss : public Optional {
public:
    // The stage whose background (made by the boss scene) the fight drives.
    explicit Boss(StageBase& stage) : stage_(stage) {}
    void onUpdate(UpdateMessage* message) override;

private:
    StageBase& stage_;
};

} // namespace trenzel::stage5
