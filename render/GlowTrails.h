#pragma once
// The glowing trails that the backgrounds with shaders draw after their scene pass: the scene's
// pieces through the background's programme into a scene buffer; last frame's trails enlarged
// three times around the screen centre, darkened, plus the new scene, into the trail buffer;
// the trails onto the screen; a two-pass blur of them at 256 × 256 added in pale blue.
//
// The trails are drawn from one buffer into the other, which then becomes the current one, since
// a texture may not be read while it is drawn into. GL objects are made on the first prepare().

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "vesk/Object.h"
#include "vesk/vector2.h"

namespace vesk {
class FrameBufferObject;
class ProgramObject;
} // namespace vesk

namespace trenzel {

class GlowTrails {
public:
    struct Settings {
        // Both empty: no scene programme, the pieces are drawn by the fixed pipeline.
        std::string sceneVertexShader;
        std::string sceneFragmentShader;
        std::string glowShader;
        // How far each of the three enlarged copies reaches past the screen's edges, largest
        // first.
        std::array<vesk::vector2, 3> trailOffsets;
        float trailAlpha;
        float fadeAlpha;
        float sceneAlpha;
    };

    explicit GlowTrails(Settings settings);
    ~GlowTrails();
    GlowTrails(const GlowTrails&) = delete;
    GlowTrails& operator=(const GlowTrails&) = delete;

    // Whether the passes are wanted: "shader" on and "simplebg" off.
    static bool wanted();
    // Makes the programmes and buffers once; false without a resource manager. Compile and link
    // failures raise.
    bool prepare();
    // The same, and then the line textures the pieces are drawn with, once.
    template <class Texture, std::size_t N>
    bool prepare(std::array<vesk::Ref<Texture>, N>& textures)
    {
        if (textures[0])
            return true;
        if (!prepare())
            return false;
        for (vesk::Ref<Texture>& texture : textures)
            texture = new Texture;
        return true;
    }
    // The passes. drawScene draws the textured pieces with the scene programme in use and sets
    // its uniforms; texturing is on, the scene buffer cleared. glowAlpha is the blur's strength.
    void draw(const std::function<void(vesk::ProgramObject&)>& drawScene, float glowAlpha);
    // The same for settings without a scene programme.
    void drawWithoutProgram(const std::function<void()>& drawScene, float glowAlpha);
    // How many times draw() ran.
    int getFrames() const { return frames_; }

private:
    void drawPasses(const std::function<void()>& drawScene, float glowAlpha);

    Settings settings_;
    int frames_ = 0;
    vesk::Ref<vesk::ProgramObject> sceneProgram_;
    vesk::Ref<vesk::ProgramObject> glowProgram_;
    vesk::Ref<vesk::FrameBufferObject> scene_;
    std::array<vesk::Ref<vesk::FrameBufferObject>, 2> trails_;
    int trail_ = 0;
    vesk::Ref<vesk::FrameBufferObject> glow1_;
    vesk::Ref<vesk::FrameBufferObject> glow2_;
};

// The inverse of the modelview matrix, as the background programmes' "icam" takes it.
void setCameraInverse(vesk::ProgramObject& program, const float* inverseModelview);

} // namespace trenzel
