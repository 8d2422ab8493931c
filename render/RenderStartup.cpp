/*
 * Fits the optional GL features to the machine: the settings are copied out, reduced against the
 * queried capabilities, then written back to the config and passed on to the texture and vertex
 * buffer switches. GLEW has to be initialised first, because its flags feed that query.
 */
#include "render/RenderStartup.h"

#include <GL/glew.h>
#include <SDL/SDL.h>

#include <ostream>

#include "config/Config.h"
#include "media/VertexBufferObject.h"
#include "vesk/GLCapability.h"

namespace trenzel {

void initialiseRendering(Config& config, std::ostream& report)
{
    // A failure leaves every GLEW flag false, so everything optional is switched off below.
    glewInit();
    vesk::dumpGLInfo(report);
    vesk::dumpJoystickList(report);

    const SDL_Surface* surface = SDL_GetVideoSurface();
    // Without a video surface the depth counts as 0, which falls short of the 32 bits that shaders
    // need.
    const int bitsPerPixel = surface != nullptr ? surface->format->BitsPerPixel : 0;
    vesk::RenderOptions wanted;
    wanted.shader = config.shader();
    wanted.npotUsable = config.npotUsable();
    wanted.vertexBuffer = config.vertexBuffer();
    const vesk::RenderOptions kept = vesk::degradeRenderOptions(wanted, vesk::queryGLCapabilities(bitsPerPixel));
    config.setShader(kept.shader);
    config.setNpotUsable(kept.npotUsable);
    config.setVertexBuffer(kept.vertexBuffer);

    vesk::setNpotTexturesAllowed(kept.npotUsable);
    VertexBufferObject::setBufferObjectsAllowed(kept.vertexBuffer);
}

} // namespace trenzel
