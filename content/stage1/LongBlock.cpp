/*
 * Sets up a spinning block with a life of 150 that shifts 0.8 to the left in each update and shows
 * an impact when destroyed, unless the message is flagged quiet.
 */
#include "content/stage1/LongBlock.h"

#include "content/Effects.h"

namespace trenzel::stage1 {

LongBlock::LongBlock()
{
    setBox(vesk::Box(vesk::vector4(30, 100, 30, 0)));
    setLife(150);
    setAxis(vesk::vector4(0, 0, 1, 0));
    setRotateSpeed(0.7f);
}

void LongBlock::onUpdate(UpdateMessage* message)
{
    HaveSpinAttrib::onUpdate(message);
    move(vesk::vector4(-0.8f, 0, 0, 0));
}

void LongBlock::onDestroy(DestroyMessage* message)
{
    const bool quiet = message->getFlags() == DestroyMessage::QUIET;
    HaveSpinAttrib::onDestroy(message);
    if (!quiet)
        mediumImpact(getPosition());
}

} // namespace trenzel::stage1
