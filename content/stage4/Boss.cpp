#include "content/stage4/Boss.h"

#include "world/Globals.h"
#include "world/IMessageServer.h"

namespace trenzel::stage4 {

void Boss::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    getMessageServer()->sendKill(this, this);
}

} // namespace trenzel::stage4
