#pragma once
// Stage 1's two fighter paths: a U-turn back to the right, and a straight run with an S-bend down
// by 240.

#include "content/FighterPath.h"

namespace trenzel::stage1 {

class Fighter_Turn : public Fighter_Path {
public:
    static const FighterPath& path();
    Fighter_Turn(float speed, bool mirrorX, bool mirrorY) : Fighter_Path(path(), speed, mirrorX, mirrorY) {}
};

class Fighter_Cross : public Fighter_Path {
public:
    static const FighterPath& path();
    Fighter_Cross(float speed, bool mirrorX, bool mirrorY) : Fighter_Path(path(), speed, mirrorX, mirrorY) {}
};

} // namespace trenzel::stage1
