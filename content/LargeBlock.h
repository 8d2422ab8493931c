#pragma once

#include "content/MediumBlock.h"

namespace trenzel {

// The larger, slower-spinning drifting cube.
class LargeBlock : public MediumBlock {
public:
    LargeBlock();
};

} // namespace trenzel
