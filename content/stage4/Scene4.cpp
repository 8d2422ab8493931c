#include "content/stage4/Scene4.h"

#include <cmath>

namespace trenzel::stage4 {

const vesk::vector4 Scene4::scroll(0, -0.4f, 0, 0);

bool Scene4::fallen(float d) const { return previous_ > -d && getTravel().y <= -d; }

void Scene4::script(int frame)
{
    const float y = getTravel().y;
    // A turtle on the first frame and at every pitch after, by turns from the right and the left.
    if (y > turtlesUntil && (frame == 0 || std::floor(previous_ / turtlePitch) != std::floor(y / turtlePitch))) {
        const bool fromTheRight = turtles_ % 2 == 0;
        spawnTurtle(fromTheRight ? turtleX : -turtleX, turtleY, fromTheRight);
        ++turtles_;
    }
    // Fighters drop in pairs between the turtles.
    for (float d : {100.0f, 300.0f, 500.0f, 700.0f})
        if (fallen(d)) {
            const float x = turtles_ % 2 == 0 ? 60.0f : -60.0f;
            spawnFighter(x - 40, 330, downward, 1.6f);
            spawnFighter(x + 40, 330, downward, 1.6f);
        }
    previous_ = y;
    if (y < endBelow)
        endScene();
}

} // namespace trenzel::stage4
