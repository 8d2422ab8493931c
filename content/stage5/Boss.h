#pragma once
// Stage 5's boss "main". Until its fight is built it leaves at once, so the stage runs on to its
// result.

#include "world/Optional.h"

namespace trenzel::stage5 {

class Boss : public Optional {
public:
    void onUpdate(UpdateMessage* message) override;
};

} // namespace trenzel::stage5
