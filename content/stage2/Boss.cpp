#include "content/stage2/Boss.h"

#include "world/Globals.h"
#include "world/IMessageServer.h"

namespace trenzel::stage2 {

void Boss::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    getMessageServer()->sendKill(this, this);
}

} // namespace trenzel::stage2
