#pragma once
// The ship one participant flies: it moves and aims by its InputControler, fires the laser,
// locks on to enemies and fires a homing volley at them, spends its charge in a close-range
// blast, refills its life slowly and turns invulnerable for a while after heavy damage.
// There are no spare ships: a destroyed ship stays gone until the game spawns its slot again.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "world/Breakable.h"
#include "vesk/Box.h"
#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/Box.h"
#include "world/HaveControler.h"
#include "world/HavePointCollision.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"
#include "world/SpinningCube.h"

namespace vesk {
class Light;
} // namespace vesk

namespace trenzel {

class GLaser;
class InputControler;
class LockMarker;

using PlayerBase = HavePointCollision<SpinningCube<Box<HaveControler<HavePosition<Breakable<IPlayer>>>>>>;

class Player : public PlayerBase {
public:
    static constexpr float maxLife = 400.0f;
    static constexpr int startInvincible = 300;
    // Stun at which the ship turns invulnerable, and for how long.
    static constexpr float stunLimit = 90.0f;
    static constexpr int stunInvincible = 120;
    static constexpr int maxChargeLevel = 3;

    struct Lock {
        GameObject* target = nullptr;
        vesk::Ref<LockMarker> marker;
    };

    // Registers with the game and attaches the controller (which may be null in tests).
    Player(int index, const std::string& name, InputControler* controler);
    ~Player() override;

    void onUpdate(UpdateMessage* message) override;
    void onDestroy(DestroyMessage* message) override;
    void onDamage(DamageMessage* message) override;
    void onCollide(CollideMessage* message) override;
    void draw() override;
    float getDrawPriority() override { return 9.0f; }
    // Also answers "setCharge" and "addCharge" (float) and "setInvincible" (int).
    bool call(const std::string& name, const boost::any& argument) override;

    // Stores at most maxLife.
    void setLife(float life) override;
    // Adds v, then lets z drift back toward the plane z = 0.
    void move(const vesk::vector4& v) override;
    // Turns the aim 6° toward t (nothing for a zero t or one already within 0.01).
    void aimToward(const vesk::vector4& t);
    // Starts a laser unless one is firing.
    void fireLaser();
    // The stream flies on; the ship forgets it.
    void stopLaser();
    // Takes the nearest free enemy within 400, 800 or 1200 units, one per frame.
    void lockOn();
    // Fires one homing ray at every lock and empties them.
    void releaseLocks();
    // Spends the charge level (from 1) in a push on the solids in front.
    void blast();
    // Levels up while the charge passes the step; frozen at level 3.
    virtual void setCharge(float charge);
    void setInvincible(int frames) { invincible_ = frames; }

    int getPlayerIndex() const { return playerIndex_; }
    const std::wstring& getName() const { return name_; }
    // Unit, in the screen plane.
    const vesk::vector4& getDirection() const { return direction_; }
    int getChargeLevel() const { return chargeLevel_; }
    float getCharge() const { return charge_; }
    float getChargeStep() const { return chargeStep_; }
    int getInvincible() const { return invincible_; }
    int getLockWait() const { return lockWait_; }
    float getStun() const { return stun_; }
    float getSpeed() const { return speed_; }
    int getFrameCount() const { return frameCount_; }
    GLaser* getLaser() const { return laser_; }
    const std::map<unsigned, Lock>& getLocks() const { return locks_; }
    // 100 divided by the participants.
    int getLockCapacity() const;
    // The ring's points, one per lock slot: the alpha of each, faint for the slots in use.
    std::vector<float> getRingAlphas() const;
    // The damage flash while it is there; only the flash of the ship flown on this machine is
    // ever raised.
    GameObject* getDamageFlash() const;
    bool isLocal() const { return local_; }
    const vesk::vector4& getEmission() const { return emission_; }
    const vesk::vector4& getBodyColor() const { return bodyColor_; }
    const vesk::vector4& getGlowColor() const { return glowColor_; }
    // The diffuse colour of the ship's blue glow, and where it sits.
    const vesk::vector4& getLightColor() const { return lightColor_; }
    vesk::vector4 getLightPosition() const;
    // The frame with its origin at the ship and its x axis along the aim.
    vesk::matrix44 getAimFrame() const;

    // The colour of charge level 0 to 3.
    static const vesk::vector4& getLevelColor(int level);
    // The blast's reach at level 1 to 3, in the aim frame.
    static vesk::Box getBlastBox(int level);
    // The charge per level for the participants and difficulty mode.
    static float chargeStepFor(int participants, int mode);

private:
    void pushBackOnScreen();
    void dropDeadLocks();
    void drawBody();
    void drawRing();
    void drawAim();
    void drawBlastBox();
    void drawGauges();

    int playerIndex_;
    std::wstring name_;
    unsigned damageFlashId_ = 0;
    // Flown on this machine.
    bool local_ = false;
    std::map<unsigned, Lock> locks_;
    GLaser* laser_ = nullptr;
    int frameCount_ = 0;
    int invincible_ = startInvincible;
    int lockWait_ = 0;
    float speed_ = 3.0f;
    float stun_ = 0.0f;
    float charge_ = 0.0f;
    int chargeLevel_ = 0;
    float chargeStep_ = 0.0f;
    vesk::vector4 direction_{1.0f, 0.0f, 0.0f, 0.0f};
    vesk::vector4 lightColor_{0.0f, 0.0f, 0.0f, 1.0f};
    vesk::vector4 emission_{1.0f, 1.0f, 1.0f, 1.0f};
    vesk::vector4 bodyColor_{1.0f, 1.0f, 1.0f, 0.0f};
    vesk::vector4 glowColor_{1.0f, 1.0f, 1.0f, 0.0f};
    // GL state, made on the first draw: nothing of it exists without a window.
    std::unique_ptr<vesk::Light> light_;
};

} // namespace trenzel
