#pragma once
// Stage 2's boss "function". Until its fight is built it leaves at once, so the stage runs on
// to its result.

#include "world/Optional.h"

namespace trenzel::stage2 {

class Boss : public Optional {
public:
    void onUpdate(UpdateMessage* message) override;
};

} // namespace trenzel::stage2
