#pragma once
// Stage 3's boss "iterator". Until its fight is built it leaves at once, so the stage runs on
// to its result.

#include "world/Optional.h"

namespace trenzel::stage3 {

class Boss : public Optional {
public:
    void onUpdate(UpdateMessage* message) override;
};

} // namespace trenzel::stage3
