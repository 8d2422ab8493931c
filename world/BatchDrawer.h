#pragma once
// An effect that draws many debris pieces in one batch. Unlike the sprites of a SpriteDrawer the
// pieces are registered solids that the game updates and deletes; the drawer only lists them and
// lets go of each one in its first update after the piece was killed, before the game deletes it.

#include <cstddef>
#include <cstring>
#include <vector>

#include "world/IGame.h"
#include "world/Kinds.h"
#include "world/ObjectDraw.h"

namespace trenzel {

class UpdateMessage;
class DestroyMessage;

template <class T>
class BatchDrawer : public IEffect {
public:
    // Registers with the current game.
    BatchDrawer() { getGame().registerObject(this); }

    void add(T* piece) { pieces_.push_back(piece); }
    const std::vector<T*>& getPieces() const { return pieces_; }

    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }

    void onUpdate(UpdateMessage* message) override
    {
        IEffect::onUpdate(message);
        std::size_t kept = 0;
        for (T* p : pieces_)
            if (!p->isKilled())
                pieces_[kept++] = p;
        pieces_.resize(kept);
    }
    void onDestroy(DestroyMessage*) override {}

    void draw() override
    {
        matrices_.clear();
        int count = 0;
        for (T* p : pieces_) {
            // A piece killed after the drawer's update this step is still alive, but gone.
            if (p->isKilled())
                continue;
            const float* m = p->getMatrix().data();
            matrices_.insert(matrices_.end(), m, m + 16);
            ++count;
        }
        drawCubeBatch(matrices_, count);
    }

private:
    std::vector<T*> pieces_;
    std::vector<float> matrices_;
    vesk::vector4 position_{0.0f, 0.0f, 0.0f, 1.0f};
    vesk::matrix44 matrix_;
};

} // namespace trenzel
