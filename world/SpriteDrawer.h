#pragma once
// An effect that owns sprites of one type and draws them in one batch. The sprites are game
// objects the game never sees: the drawer updates them, in list order, and deletes each one as
// soon as it is killed.

#include <cstddef>
#include <vector>

#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/ObjectDraw.h"

namespace vesk {
class ITexture;
} // namespace vesk

namespace trenzel {

class UpdateMessage;
class DestroyMessage;

template <class T>
class SpriteDrawer : public IEffect {
public:
    // Registers with the current game.
    SpriteDrawer() { getGame().registerObject(this); }
    ~SpriteDrawer() override
    {
        for (T* s : sprites_)
            s->release();
    }

    // The drawer owns the sprite from now on.
    void add(T* sprite) { sprites_.push_back(sprite); }
    const std::vector<T*>& getSprites() const { return sprites_; }
    void setTexture(vesk::ITexture* texture) { texture_ = texture; }

    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }

    void onUpdate(UpdateMessage* message) override
    {
        IEffect::onUpdate(message);
        IMessageServer* server = getMessageServer();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < sprites_.size(); ++i) {
            T* s = sprites_[i];
            server->sendUpdate(nullptr, s);
            s->processMessages();
            if (s->isKilled())
                s->release();
            else
                sprites_[kept++] = s;
        }
        sprites_.resize(kept);
    }
    // A drawer outlives destructions; only a kill removes it.
    void onDestroy(DestroyMessage*) override {}

    void draw() override
    {
        matrices_.resize(sprites_.size() * 16);
        for (std::size_t i = 0; i < sprites_.size(); ++i)
            sprites_[i]->copyMatrix(&matrices_[i * 16]);
        drawSpriteBatch(matrices_, static_cast<int>(sprites_.size()), texture_);
    }

private:
    std::vector<T*> sprites_;
    std::vector<float> matrices_;
    vesk::ITexture* texture_ = nullptr;
    vesk::vector4 position_{0.0f, 0.0f, 0.0f, 1.0f};
    vesk::matrix44 matrix_;
};

} // namespace trenzel
