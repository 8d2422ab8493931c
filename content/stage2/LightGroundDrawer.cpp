/*
 * Draws the registered terrain pieces as one batch, lit by the combined direction of the light
 * sources. A single pointer holds the current drawer, which get() makes on demand and the
 * destructor clears. Each update drops killed sources and advances the frame count that the glow
 * shader receives; each draw sets the light, draws the pieces plainly and, when the glow is wanted
 * and ready, draws them again through it.
 */
#include "content/stage2/LightGroundDrawer.h"

#include <GL/glew.h>

#include <cmath>
#include <stdexcept>

#include "render/Stage2Background.h"
#include "vesk/ProgramObject.h"
#include "vesk/matrix44.h"
#include "world/Services.h"

namespace trenzel::stage2 {

namespace {
// One game at a time; the game deletes the drawer with its objects.
LightGroundDrawer* currentDrawer = nullptr;
} // namespace

LightGroundDrawer& LightGroundDrawer::get()
{
    if (!currentDrawer)
        currentDrawer = new LightGroundDrawer;
    return *currentDrawer;
}

// Trails in three copies (6, 6), (4, 4), (2, 2); a faster fade than the title's.
LightGroundDrawer::LightGroundDrawer()
    : glow_({"stage2.vsh", "stage2.fsh", "glow.fsh", {vesk::vector2(6, 6), vesk::vector2(4, 4), vesk::vector2(2, 2)}, 0.3f,
             0.6f, 0.6f})
{
}

LightGroundDrawer::~LightGroundDrawer()
{
    // Only the current drawer clears the pointer; after that the next get() makes a new one.
    if (currentDrawer == this)
        currentDrawer = nullptr;
}

void LightGroundDrawer::addLight(GameObject* source)
{
    // A null source throws as well. Because of this check getLightDirection() can use the result
    // of its own cast without testing it.
    if (!dynamic_cast<ILightDirection*>(source))
        throw std::runtime_error("LightGroundDrawer::addLight(): not a light direction");
    lights_.push_back(source);
}

vesk::vector4 LightGroundDrawer::getLightDirection()
{
    vesk::vector4 sum(0, 0, 0, 0);
    for (GameObject* o : lights_)
        if (!o->isKilled()) {
            const vesk::vector4 d = dynamic_cast<ILightDirection*>(o)->getLightDirection();
            sum = sum + vesk::vector4(d.x, d.y, d.z, 0);
        }
    const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
    // Catches an empty list, lights that cancel out and, through the negated comparison, a NaN
    // length. Otherwise (1, 0, 0) and (0, 1, 0) add up to a length of 1.414 and give about (0.707,
    // 0.707, 0).
    if (!(length > 1e-6f))
        return defaultLight;
    return vesk::vector4(sum.x / length, sum.y / length, sum.z / length, 0);
}

void LightGroundDrawer::onUpdate(UpdateMessage* message)
{
    BatchDrawer::onUpdate(message);
    ++frame_;
    // Let go of a killed source before the game deletes it, as of the pieces.
    std::size_t kept = 0;
    // Packs the live sources to the front in their old order, then cuts off the tail.
    for (GameObject* o : lights_)
        if (!o->isKilled())
            lights_[kept++] = o;
    lights_.resize(kept);
}

void LightGroundDrawer::draw()
{
    if (!Services::hasGraphics())
        return;
    // Under the game camera's modelview, so the light's direction is a world direction.
    glPushAttrib(GL_LIGHTING_BIT);
    const vesk::vector4 light = getLightDirection();
    // With w = 0 OpenGL treats this as a directional light, without a place or a falloff.
    const float position[4] = {light.x, light.y, light.z, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    for (BasicGround* g : getPieces())
        if (!g->isKilled())
            g->draw();

    drewShaderPath_ = GlowTrails::wanted() && glow_.prepare(lineTextures_);
    if (drewShaderPath_) {
        vesk::matrix44 modelview;
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview.data());
        const vesk::matrix44 icam = vesk::inverse(modelview);
        // Nested inside the lighting push above, so the two pops must stay in reverse order.
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_DEPTH_TEST);
        glow_.draw(
            [&](vesk::ProgramObject& program) {
                setCameraInverse(program, icam.data());
                program.setUniform("freq", static_cast<float>(frame_));
                std::size_t i = 0;
                for (BasicGround* g : getPieces()) {
                    if (g->isKilled())
                        continue;
                    // i counts living pieces only and starts again on each call. The fifth living
                    // piece wraps round to the first texture, and a killed piece shifts the
                    // textures of those after it.
                    LineTexture& texture = *lineTextures_[i++ % lineTextures_.size()];
                    texture.bind();
                    g->draw();
                    texture.unbind();
                }
            },
            1.0f);
        glPopAttrib();
    }
    glPopAttrib();
}

void addLitGround(BasicGround* ground) { LightGroundDrawer::get().add(ground); }

} // namespace trenzel::stage2
