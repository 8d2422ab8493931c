#pragma once
// The heavy fighter: a small core shielded by a nose, two side parts and two arms, all in one
// group of their own. The parts wear down against terrain and other enemies but break at once
// on anything as big as a large piece of ground. Its controllers fire from the parts that are
// still there.

#include <vector>

#include "content/BasicEnemy.h"
#include "content/Burner.h"
#include "content/EnemyControler.h"
#include "world/HaveDirection.h"

namespace trenzel {

class HeavyFighter : public HaveDirection<Enemy> {
public:
    using Chain = HaveDirection<Enemy>;

    // A solid at least this big breaks a part on contact.
    static constexpr float crushingVolume = 1000000.0f;
    static constexpr float contactWear = 0.1f;

    // The nose and the two side parts.
    class Parts : public ChildEnemy {
    public:
        explicit Parts(float life);
        void onCollide(CollideMessage* message) override;
        float getDrawPriority() override { return 1.1f; }
    };

    // The two arms behind the side parts.
    class Arm : public ChildEnemy {
    public:
        Arm();
        void onCollide(CollideMessage* message) override;
        float getDrawPriority() override { return 1.1f; }
    };

    // In the fighter's own frame, x along its direction.
    static const vesk::Box noseBox;
    static const vesk::Box sideBoxes[2];
    static const vesk::Box armBoxes[2];

    HeavyFighter();

    void onUpdate(UpdateMessage* message) override;
    void onDestroy(DestroyMessage* message) override;
    void setGroup(unsigned group) override;
    float getDrawPriority() override { return 1.1f; }
    // The core, then a flame behind each side part and arm that is left.
    void draw() override;
    // A laser controller's warm-up, 0 to 1: drawn as a growing glow at the nose. Draw only.
    void setWarmUp(float w) { warmUp_ = w; }
    float getWarmUp() const { return warmUp_; }
    std::vector<Burner> getBurners();

    // Null once that part is gone. Side and arm 0 are on the +y side.
    Parts* getNose() const { return nose_; }
    Parts* getSide(int i) const { return sides_[i]; }
    Arm* getArm(int i) const { return arms_[i]; }
    int getFrame() const { return frame_; }

private:
    Parts* nose_ = nullptr;
    Parts* sides_[2] = {nullptr, nullptr};
    Arm* arms_[2] = {nullptr, nullptr};
    int frame_ = 0;
    float warmUp_ = 0;
};

// The base of heavy fighter behaviours: which parts are left and where, and the frame things
// it launches hang under.
template <class Self>
class HeavyFighter_Controler : public EnemyControler<HeavyFighter, Self> {
public:
    using EnemyControler<HeavyFighter, Self>::EnemyControler;

protected:
    HeavyFighter* fighter() { return this->getObject(); }
    // Whether side part / arm i still exists (never for a controller not bound).
    bool hasSide(int i)
    {
        HeavyFighter* f = fighter();
        return f && f->getSide(i) && !f->getSide(i)->isKilled();
    }
    bool hasArm(int i)
    {
        HeavyFighter* f = fighter();
        return f && f->getArm(i) && !f->getArm(i)->isKilled();
    }
    // A point of the fighter's own frame in world coordinates.
    vesk::vector4 worldPoint(const vesk::vector4& local)
    {
        return vesk::transformPoint(fighter()->getMatrix(), vesk::vector4(local.x, local.y, local.z, 1));
    }
    // World positions of the arm's and side part's centres.
    vesk::vector4 armPosition(int i) { return worldPoint(HeavyFighter::armBoxes[i].center()); }
    vesk::vector4 sidePosition(int i) { return worldPoint(HeavyFighter::sideBoxes[i].center()); }
    // The fighter's direction in world coordinates.
    vesk::vector4 worldDirection()
    {
        HeavyFighter* f = fighter();
        if (!f->getParent())
            return f->getDirection();
        return vesk::transformDirection(f->getParentMatrix(), f->getDirection());
    }
    unsigned group() { return fighter()->getGroup(); }
};

} // namespace trenzel
