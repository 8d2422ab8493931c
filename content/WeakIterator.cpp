#include "content/WeakIterator.h"

namespace trenzel {

WeakIterator::WeakIterator()
{
    setBox(vesk::Box(vesk::vector4(25, 25, 25, 0)));
    setLife(50);
    setChargeAward(200);
}

} // namespace trenzel
