/*
 * Each table is a local static, built on the first call of its path() and returned by reference
 * from then on, so it already exists when a constructor hands it to the base class.
 */
#include "content/stage1/Fighter_Turn.h"

namespace trenzel::stage1 {

const FighterPath& Fighter_Turn::path()
{
    static const FighterPath turn({
        {0, 0, 0, 0, 0, 0},
        {-500, 0, -500, 0, -500, 0},
        {-620, 0, -620, -120, -620, -240},
        {-500, -240, -500, -240, -500, -240},
        {0, -240, 0, -240, 0, -240},
    });
    return turn;
}

const FighterPath& Fighter_Cross::path()
{
    static const FighterPath cross({
        {0, 0, 0, 0, 0, 0},
        {-350, 0, -350, 0, -500, 0},
        {-500, -240, -650, -240, -650, -240},
        {-1000, -240, -1000, -240, -1000, -240},
    });
    return cross;
}

} // namespace trenzel::stage1
