#pragma once
// A small game scene for the post effects under a real GL window: bright sprites, a stand-in ship
// that flies a loop and registers with the blue blur, and its beam. It plays a game with the
// post-effect hooks, as the windowed program does, and reads or saves the picture. Shared by the
// display tests and the glow benchmark.

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/Config.h"
#include "media/IMusic.h"
#include "media/HeadlessResource.h"
#include "media/IResource.h"
#include "media/ISound.h"
#include "render/BlueBlur.h"
#include "content/ContentEffects.h"
#include "player/PlayerHooks.h"
#include "render/PostEffectHooks.h"
#include "vesk/tests/BackBuffer.h"
#include "media/VertexBufferObject.h"
#include "vesk/Bitmap.h"
#include "vesk/ShaderObject.h"
#include "vesk/Texture.h"
#include "world/Game.h"
#include "world/Kinds.h"
#include "world/MessageServer.h"
#include "world/Services.h"
#include "input/IInputClient.h"
#include "input/InputMessage.h"
#include "input/InputStream.h"

namespace trenzel::glowtest {

// Shaders from the source tree; empty textures and silent sounds, as without a GL context.
class ShaderResource : public IResource {
public:
    vesk::Ref<vesk::Texture> getTexture(const std::string& name) override { return media_.getTexture(name); }
    vesk::Ref<VertexBufferObject> getModel(const std::string& name) override { return media_.getModel(name); }
    vesk::Ref<vesk::VertexShader> createVertexShader(const std::string& name) override
    {
        return new vesk::VertexShader(dir() + name);
    }
    vesk::Ref<vesk::FragmentShader> createFragmentShader(const std::string& name) override
    {
        ++fragmentShaders_;
        return new vesk::FragmentShader(dir() + name);
    }
    vesk::Ref<IMusic> loadMusic(const std::string& name) override { return media_.loadMusic(name); }
    vesk::Ref<ISound> getSound(const std::string& name) override { return media_.getSound(name); }

    int fragmentShaders_ = 0;

private:
    static std::string dir() { return std::string(TRENZEL_SOURCE_DIR) + "/media/shaders/"; }

    HeadlessResource media_;
};

// One local participant whose words join its stream at once.
class SceneInput : public IInputClient {
public:
    SceneInput() : stream_(new InputStream), session_(new Session(0, "player", stream_)) {}
    int getSessionCount() override { return 1; }
    int getPlayerIndex() override { return 0; }
    vesk::Ref<Session> getSession(int) override { return session_; }
    int getDelay() override { return 0; }
    // The words of the participant, by frame; the sampled devices' words without a script.
    std::function<std::uint16_t(int frame)> script_;

    void sendMessage(const InputMessage& m) override
    {
        if (m.kind == InputMessage::Input)
            stream_->append(script_ ? script_(frames_++) : m.inputWord());
    }
    void poll() override {}
    void sync() override {}

private:
    vesk::Ref<InputStream> stream_;
    vesk::Ref<Session> session_;
    int frames_ = 0;
};

// Flat quads in world units at z = 0, one over the other in drawing order (lighting and the
// depth test off while they draw).
inline void drawQuad(float x0, float y0, float x1, float y1, float r, float g, float b, float a = 1.0f)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, 0);
    glVertex3f(x1, y0, 0);
    glVertex3f(x1, y1, 0);
    glVertex3f(x0, y1, 0);
    glEnd();
    glColor4f(1, 1, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}

// A white square of side `size` at (x, y): something for the bloom to find.
class BrightSprite : public IEffect {
public:
    BrightSprite(float x, float y, float size, float grey = 1.0f) : position_(x, y, 0, 1), size_(size), grey_(grey)
    {
        getGame().registerObject(this);
    }
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    float getDrawPriority() override { return 5.0f; }
    void draw() override
    {
        const float h = size_ / 2;
        drawQuad(position_.x - h, position_.y - h, position_.x + h, position_.y + h, grey_, grey_, grey_);
    }

    vesk::vector4 position_;
    float size_;
    float grey_;
    vesk::matrix44 matrix_;
};

// A dim backdrop of stripes, so that the pictures show what the effects add to a scene.
class Backdrop : public IEffect {
public:
    Backdrop() { getGame().registerObject(this); }
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    float getDrawPriority() override { return 0.0f; }
    void draw() override
    {
        for (int i = -8; i < 8; ++i)
            drawQuad(i * 50.0f, -300, i * 50.0f + 25, 300, 0.10f, 0.12f, 0.18f);
    }

    vesk::vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

class StandInShip;

// The ship's beam: a bright bar from the ship to the right edge, drawn into the blur as well.
class StandInBeam : public IEffect {
public:
    explicit StandInBeam(StandInShip* ship) : ship_(ship) { getGame().registerObject(this); }
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    float getDrawPriority() override { return 9.0f; }
    void onUpdate(UpdateMessage* m) override;
    void draw() override { drawQuad(position_.x + 14, position_.y - 2, position_.x + 400, position_.y + 2, 1, 0.9f, 0.6f); }

    StandInShip* ship_;
    vesk::vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

// Flies a loop and fires its beam from frame `beamFrom` on; registers with the blur every step,
// with its screen position as the blur's centre, as the real ship does.
class StandInShip : public IPlayer {
public:
    explicit StandInShip(int beamFrom) : beamFrom_(beamFrom) { getGame().registerObject(this); }
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    vesk::ICollisionModel* getCollisionModel() override { return nullptr; }
    float getVolume() override { return 1; }
    float getDrawPriority() override { return 9.0f; }
    bool call(const std::string& name, const boost::any& argument) override
    {
        if (name == "setPosition")
            return true;
        return IPlayer::call(name, argument);
    }
    void onUpdate(UpdateMessage* m) override
    {
        IPlayer::onUpdate(m);
        const float t = static_cast<float>(getGame().getFrame()) * 0.05f;
        position_ = vesk::vector4(-150 + 120 * std::cos(t), 90 * std::sin(2 * t), 0, 1);
        if (beamFrom_ >= 0 && getGame().getFrame() >= beamFrom_ && !beam_)
            beam_ = new StandInBeam(this);
        BlueBlur* blur = getBlueBlur();
        blur->addDrawer(this);
        vesk::vector4 screen;
        if (getGame().getCamera()->projectToScreen(position_, screen))
            blur->setCenter(screen.x, screen.y);
    }
    void draw() override
    {
        const float x = position_.x, y = position_.y;
        drawQuad(x - 14, y - 6, x + 14, y + 6, 0.55f, 0.8f, 0.95f);
        drawQuad(x - 4, y - 14, x + 4, y + 14, 0.4f, 0.6f, 0.9f);
    }

    int beamFrom_;
    StandInBeam* beam_ = nullptr;
    vesk::vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

inline void StandInBeam::onUpdate(UpdateMessage* m)
{
    IEffect::onUpdate(m);
    position_ = ship_->getPosition();
    getBlueBlur()->addDrawer(this);
}

// The windowed program's post effects, and a stand-in ship when asked for one.
class SceneHooks : public PostEffectHooks<PlayerHooks> {
public:
    IPlayer* createShip(Game& game, int index, const std::string& name, const vesk::Ref<IInput>& input) override
    {
        if (realShip_)
            return PlayerHooks::createShip(game, index, name, input);
        return withShip_ ? new StandInShip(beamFrom_) : nullptr;
    }
    EffectHooks& getEffects() override { return effects_; }
    ContentEffects effects_;

    bool realShip_ = false;
    bool withShip_ = false;
    int beamFrom_ = -1;
};

// The services a windowed game uses, with "shader" on and full bloom; `game` starts one.
// One frame as the game screen runs it: the step, then the root view's clear and the game's
// draw. The picture is left in the back buffer; SDL_GL_SwapBuffers shows it.
inline void runFrame(Game& game)
{
    game.update();
    glViewport(0, 0, 640, 480);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    game.draw();
}

// Keeps the picture as render-shots/NAME.png in the build folder, for review.
inline void savePicture(const vesk::Bitmap& picture, const std::string& name)
{
    const std::string dir = std::string(TRENZEL_BINARY_DIR) + "/render-shots";
    ::mkdir(dir.c_str(), 0755);
    picture.save(dir + "/" + name + ".png");
}

inline int grey(const vesk::Bitmap::Pixel& p) { return (p.r + p.g + p.b) / 3; }

class Scene {
public:
    Scene() : server_(new MessageServer), config_(new Config("no-config")), resource_(new ShaderResource)
    {
        Services::setMessageServer(server_.get());
        config_->setThread(1);
        config_->setShader(true);
        config_->setBloom(1.0f);
        Services::setConfig(config_.get());
        Services::setResource(resource_.get());
        Services::setGraphics(true);
        Services::setInputClient(input_);
    }
    ~Scene()
    {
        game_.reset();
        Services::clear();
        Services::setGraphics(false);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Game& start()
    {
        game_.reset();
        game_ = std::make_unique<Game>(GameSettings(), &hooks_);
        return *game_;
    }
    void end() { game_.reset(); }

    void frame() { runFrame(*game_); }
    static void swap() { SDL_GL_SwapBuffers(); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            frame();
            swap();
        }
    }

    vesk::Ref<MessageServer> server_;
    std::unique_ptr<Config> config_;
    vesk::Ref<ShaderResource> resource_;
    std::shared_ptr<SceneInput> input_ = std::make_shared<SceneInput>();
    SceneHooks hooks_;
    std::unique_ptr<Game> game_;
};

// The back buffer, top row first.
inline vesk::Bitmap readPicture() { return vesk::test::readBackBuffer(); }

} // namespace trenzel::glowtest
