#pragma once
// Whether this process draws: a GL context exists. Without one (the headless runner, the step
// tests) the game computes its camera matrices but makes no GL call, and resources load no
// textures or shaders. Main thread only.

namespace vesk {

bool hasGraphics();
void setGraphics(bool on);

} // namespace vesk
