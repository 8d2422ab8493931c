#include "content/stage5/Boss.h"

#include "world/Globals.h"
#include "world/IMessageServer.h"

namespace trenzel::stage5 {

void Boss::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    getMessageServer()->sendKill(this, this);
}

} // namespace trenzel::stage5
