/*
 * Keeps a fading, growing afterimage by letting two small buffers take turns as source and target.
 * Objects register through addDrawer() during a step; draw() then paints the older buffer,
 * enlarged and darkened, into the other one, has the registered drawers paint over it and adds the
 * result to the screen in blue. Swapping the index at the end makes this picture the next draw's
 * source.
 */
#include "render/BlueBlur.h"

#include <stdexcept>

#include <GL/glew.h>

#include "config/Config.h"
#include "render/ScopedCapability.h"
#include "vesk/ScreenMatrix.h"
#include "world/IGame.h"
#include "world/Services.h"

namespace trenzel {

namespace {

BlueBlur* instance = nullptr;

constexpr float screenW = static_cast<float>(vesk::screenWidth);
constexpr float screenH = static_cast<float>(vesk::screenHeight);

void drawWholeScreen()
{
    vesk::drawScreenRect(vesk::vector2(0, 0), vesk::vector2(1, 1), vesk::vector2(screenW, screenH),
                         vesk::vector2(0, 0));
}

} // namespace

BlueBlur::BlueBlur()
{
    // Checked before registering, so a refused second object never enters the game's list and the
    // first one stays the current instance.
    if (instance)
        throw std::runtime_error("BlueBlur::BlueBlur()");
    getGame().registerObject(this);
    instance = this;
}

BlueBlur::~BlueBlur()
{
    if (instance == this)
        instance = nullptr;
}

BlueBlur* getBlueBlur() { return instance ? instance : new BlueBlur; }

void BlueBlur::onDestroy(DestroyMessage*) {}

// The list is stamped with its step rather than emptied at this object's turn in the walk:
// drawers with smaller ids (the ship, made before the blur) update before it, and their
// registrations must reach this step's draw too.
void BlueBlur::forgetEarlierSteps()
{
    const int frame = getGame().getFrame();
    if (drawersFrame_ != frame) {
        drawers_.clear();
        drawersFrame_ = frame;
    }
}

void BlueBlur::addDrawer(GameObject* drawer)
{
    forgetEarlierSteps();
    // Plain pointers, not references that own: a drawer has to exist until the draw that follows
    // its registration.
    drawers_.push_back(drawer);
}

const std::vector<GameObject*>& BlueBlur::getDrawers()
{
    forgetEarlierSteps();
    return drawers_;
}

void BlueBlur::onUpdate(UpdateMessage* message)
{
    IEffect::onUpdate(message);
    forgetEarlierSteps();
}

void BlueBlur::zoomRect(const vesk::vector2& center, float& x0, float& y0, float& x1, float& y1)
{
    // Each axis grows by zoom in total, shared out by the centre's place. For center.x = 160, x0 =
    // -5 * 160 / 640 = -1.25 and x1 = 640 + 5 * 480 / 640 = 643.75; the point a quarter across is
    // then still -1.25 + 645 / 4 = 160.
    x0 = -zoom * center.x / screenW;
    y0 = -zoom * center.y / screenH;
    x1 = screenW + zoom * (screenW - center.x) / screenW;
    y1 = screenH + zoom * (screenH - center.y) / screenH;
}

void BlueBlur::createBuffers()
{
    for (vesk::Ref<vesk::FrameBufferObject>& buffer : buffers_) {
        buffer = new vesk::FrameBufferObject(bufferWidth, bufferHeight, GL_COLOR_BUFFER_BIT);
        buffer->enable();
        glDisable(GL_TEXTURE_2D);
        glColor4f(0, 0, 0, 1);
        drawWholeScreen();
        glColor4f(1, 1, 1, 1);
        buffer->disable();
    }
    current_ = 0;
}

void BlueBlur::draw()
{
    const Config* config = Services::getConfig();
    if (!Services::hasGraphics() || !config || !config->shader())
        return;
    ScopedCapability noFog(GL_FOG, false);
    ScopedCapability blend(GL_BLEND, true);
    // The first buffer answers for both, since createBuffers() fills the pair together.
    if (!buffers_[0])
        createBuffers();
    vesk::FrameBufferObject* last = buffers_[current_].get();
    vesk::FrameBufferObject* next = buffers_[1 - current_].get();

    // The old picture, grown away from the centre, which stays where it is. It covers the
    // whole buffer and replaces what was there.
    float x0, y0, x1, y1;
    zoomRect(center_, x0, y0, x1, y1);
    next->enable();
    glBindTexture(GL_TEXTURE_2D, last->getTexture());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    {
        ScopedCapability replace(GL_BLEND, false);
        vesk::drawScreenRect(vesk::vector2(0, 0), vesk::vector2(1, 1), vesk::vector2(x1, y1), vesk::vector2(x0, y0));
    }
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Black at alpha 0.075 keeps 0.925 of each colour, so a full 1.0 is down to about 0.856 after
    // two draws.
    glColor4f(0, 0, 0, fade);
    drawWholeScreen();
    glColor4f(1, 1, 1, 1);
    next->disable();

    const std::vector<GameObject*>& drawers = getDrawers();
    if (!drawers.empty()) {
        next->enable();
        for (GameObject* drawer : drawers)
            drawer->draw();
        next->disable();
    }

    glEnable(GL_TEXTURE_2D);
    // Added light: black parts of the buffer leave the screen as it is, and a white one adds at
    // most 0.07 red and green but 0.7 blue.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, next->getTexture());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(0.1f, 0.1f, 1.0f, 0.7f);
    drawWholeScreen();
    glColor4f(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    // ScopedCapability puts back only the on/off switches, so the blend function has to be set
    // back by hand.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    current_ = 1 - current_;
}

} // namespace trenzel
