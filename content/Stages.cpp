/*
 * Maps a stage number to a newly allocated stage; a number outside 1 to 5, such as 6, gives null,
 * on which StageHooks::createStage opens the ending.
 */
#include "content/StageBase.h"
#include "content/stage1/Stage.h"
#include "content/stage2/Stage.h"
#include "content/stage3/Stage.h"
#include "content/stage4/Stage.h"
#include "content/stage5/Stage.h"

namespace trenzel {

StageBase* createStageObject(int stage)
{
    switch (stage) {
    case 1:
        return new stage1::Stage;
    case 2:
        return new stage2::Stage;
    case 3:
        return new stage3::Stage;
    case 4:
        return new stage4::Stage;
    case 5:
        return new stage5::Stage;
    default:
        return nullptr;
    }
}

} // namespace trenzel
