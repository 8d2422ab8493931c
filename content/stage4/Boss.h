#pragma once
// Stage 4's boss "thread". Until its fight is built it leaves at once, so the stage runs on to its
// result.

#include "world/Optional.h"

namespace trenzel::stage4 {

class Boss : public Optional {
public:
    void onUpdate(UpdateMessage* message) override;
};

} // namespace trenzel::stage4
