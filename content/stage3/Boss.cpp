#include "content/stage3/Boss.h"

#include "world/Globals.h"
#include "world/IMessageServer.h"

namespace trenzel::stage3 {

void Boss::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    getMessageServer()->sendKill(this, this);
}

} // namespace trenzel::stage3
