#include "content/stage1/Boss.h"

namespace trenzel::stage1 {

Boss::Boss()
{
    setBox(vesk::Box(vesk::vector4(60, 60, 40, 0)));
    setLife(1200);
    setChargeAward(300);
    setBound(vesk::Box(vesk::vector4(1500, 1500, 1500, 0)));
    setPosition(vesk::vector4(250, 0, 0, 1));
    setDirection(vesk::vector4(-1, 0, 0, 0));
}

} // namespace trenzel::stage1
