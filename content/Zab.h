#pragma once
// The zab: a small core on four corner arms that drifts and then thrusts once. A ship's blast
// turns it into a weapon: it remembers the last ship that pushed it, and while it flies faster
// than 4 it breaks on the first other enemy it touches and deals that one 10, credited to that
// ship. Terrain breaks it.

#include "content/BasicEnemy.h"
#include "content/EnemyControler.h"
#include "world/HaveVelocity.h"

namespace trenzel {

class Zab : public HaveVelocity<Enemy> {
public:
    using Chain = HaveVelocity<Enemy>;

    static constexpr int partCount = 4;
    static const vesk::Box partBoxes[partCount];
    static constexpr float partLife = 3.0f;
    // Faster than this, touching an enemy makes it a projectile.
    static constexpr float ramSpeed = 4.0f;
    static constexpr float ramDamage = 10.0f;

    // A corner arm; what it touches counts as touching the zab.
    class Parts : public ChildEnemy {
    public:
        explicit Parts(Zab* zab) : zab_(zab) { setLife(partLife); }
        void onCollide(CollideMessage* message) override;

    private:
        Zab* zab_;
    };

    Zab();
    void onUpdate(UpdateMessage* message) override;
    void onAccel(AccelMessage* message) override;
    void onCollide(CollideMessage* message) override;
    void setGroup(unsigned group) override;

    // The last ship that blasted it while that ship lives, or null.
    GameObject* getBlaster();
    // Null once gone.
    Parts* getPart(int i) const { return parts_[i]; }

private:
    friend class Parts;
    void touch(GameObject* other);

    Parts* parts_[partCount] = {};
    // By id: the ship may be gone before the zab hears of it.
    unsigned blaster_ = 0;
    bool spent_ = false;
};

// The base of zab behaviours, counting its frames from 1. Following the scroll moves the zab by
// the world's scroll, turned into its layer, every frame.
template <class Self>
class Zab_Controler : public EnemyControler<Zab, Self> {
public:
    explicit Zab_Controler(bool followScroll) : EnemyControler<Zab, Self>(&Self::run), followScroll_(followScroll) {}
    void onUpdate(UpdateMessage* message) override
    {
        EnemyControler<Zab, Self>::onUpdate(message);
        Zab* z = this->getObject();
        if (followScroll_ && z && !z->isKilled())
            z->move(this->scrollInLayer());
    }
    bool isFollowingScroll() const { return followScroll_; }

protected:
    Zab* zab() { return this->getObject(); }
    int frame() const { return this->getPhaseFrame() + 1; }

private:
    bool followScroll_;
};

// At its frame 60 acceleration = 0.1 × D (normalised) in its layer; at 75 acceleration = 0.
class Zab_Straight : public Zab_Controler<Zab_Straight> {
public:
    static constexpr int pushAt = 60;
    static constexpr int stopAt = 75;
    static constexpr float thrust = 0.1f;

    explicit Zab_Straight(const vesk::vector4& direction, bool followScroll = false);
    void run();
    const vesk::vector4& getDirection() const { return direction_; }

private:
    vesk::vector4 direction_;
};

// At its frame 60 acceleration = 0.1 × the unit vector towards its target, in its layer; at 79
// acceleration = 0.
class Zab_Rush : public Zab_Controler<Zab_Rush> {
public:
    static constexpr int pushAt = 60;
    static constexpr int stopAt = 79;
    static constexpr float thrust = 0.1f;

    explicit Zab_Rush(bool followScroll = false);
    void run();
};

} // namespace trenzel
