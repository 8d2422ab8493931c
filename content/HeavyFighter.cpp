/*
 * Builds a fighter from a small core and five child parts, a nose, two sides and two arms, which
 * have their own life and can be lost one by one. The core keeps plain pointers to them: onUpdate
 * clears those of killed parts, and the group and burner code skips the cleared ones. Contacts
 * wear or break the part that was touched, through one shared rule.
 */
#include "content/HeavyFighter.h"

#include "content/GlowSprite.h"

#include "content/Effects.h"
#include "content/EnemyOperations.h"
#include "media/Audio.h"
#include "world/EffectMedia.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Solid.h"

namespace trenzel {

namespace {

// Takes the low corner first, while vesk::Box is given the high corner first.
vesk::Box corners(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return vesk::Box(vesk::vector4(x1, y1, z1, 1), vesk::vector4(x0, y0, z0, 1));
}

// Large terrain breaks a part outright; anything else only wears it.
void partContact(GameObject* self, CollideMessage* message)
{
    GameObject* other = message->getFrom();
    if (!other || self->isKilled())
        return;
    // Something that is not a solid gives null here and so falls to the wear branch, as does a
    // solid below crushingVolume.
    Solid* solid = toSolid(other);
    if (solid && solid->getVolume() >= HeavyFighter::crushingVolume)
        getMessageServer()->sendDestroy(other, self, DestroyMessage::NORMAL);
    else
        contactDamage(self, other, HeavyFighter::contactWear);
}

} // namespace

const vesk::Box HeavyFighter::noseBox = corners(20, -15, -20, 120, 15, 20);
// Index 0 is the +y side and index 1 the -y side, for the arms too; getBurners relies on this
// order for its signs.
const vesk::Box HeavyFighter::sideBoxes[2] = {corners(-35, 15, -15, 50, 40, 15), corners(-35, -40, -15, 50, -15, 15)};
const vesk::Box HeavyFighter::armBoxes[2] = {corners(-100, 40, -20, 0, 70, 20), corners(-100, -70, -20, 0, -40, 20)};

HeavyFighter::Parts::Parts(float life) { setLife(life); }

void HeavyFighter::Parts::onCollide(CollideMessage* message)
{
    ChildEnemy::onCollide(message);
    partContact(this, message);
}

HeavyFighter::Arm::Arm() { setLife(50); }

void HeavyFighter::Arm::onCollide(CollideMessage* message)
{
    ChildEnemy::onCollide(message);
    partContact(this, message);
}

HeavyFighter::HeavyFighter()
{
    setBox(vesk::Box(vesk::vector4(10, 10, 10, 0)));
    setLife(20);
    setChargeAward(80);
    setBound(vesk::Box(vesk::vector4(1400, 1400, 1400, 0)));
    nose_ = new Parts(60);
    nose_->setBox(noseBox);
    nose_->setParent(this);
    for (int i = 0; i < 2; ++i) {
        sides_[i] = new Parts(35);
        sides_[i]->setBox(sideBoxes[i]);
        sides_[i]->setParent(this);
        arms_[i] = new Arm;
        arms_[i]->setBox(armBoxes[i]);
        arms_[i]->setParent(this);
    }
    // Must follow the creation of the parts: setGroup hands the group on to those that exist, so
    // core and parts share one.
    setGroup(newGroup());
}

void HeavyFighter::onUpdate(UpdateMessage* message)
{
    Chain::onUpdate(message);
    ++frame_;
    // Later code tests these pointers for null only, so a killed part has to be let go here.
    if (nose_ && nose_->isKilled())
        nose_ = nullptr;
    for (int i = 0; i < 2; ++i) {
        if (sides_[i] && sides_[i]->isKilled())
            sides_[i] = nullptr;
        if (arms_[i] && arms_[i]->isKilled())
            arms_[i] = nullptr;
    }
}

void HeavyFighter::onDestroy(DestroyMessage* message)
{
    // Read before the base class handles the message, which may change the answer. A repeated
    // destroy still reaches the base but plays no second sound or impact.
    const bool first = !isDestroyed();
    const bool quiet = message->getFlags() == DestroyMessage::QUIET;
    Chain::onDestroy(message);
    if (!first)
        return;
    playSound("explosion2.wav", SoundChannel::enemy);
    if (!quiet)
        mediumImpact(getPosition());
}

void HeavyFighter::setGroup(unsigned group)
{
    Chain::setGroup(group);
    if (nose_)
        nose_->setGroup(group);
    for (int i = 0; i < 2; ++i) {
        if (sides_[i])
            sides_[i]->setGroup(group);
        if (arms_[i])
            arms_[i]->setGroup(group);
    }
}

std::vector<Burner> HeavyFighter::getBurners()
{
    std::vector<Burner> burners;
    const vesk::matrix44 m = getMatrix();
    const float sideSize = burnerSize(32, 3, frame_, 53);
    const float armSize = burnerSize(38, 4, frame_, 47);
    for (int i = 0; i < 2; ++i) {
        const float y = i == 0 ? 1.0f : -1.0f;
        // Centred on the side box, whose y runs from 15 to 40, and 7 behind its rear face at -35.
        // The arm burner likewise sits at 55, midway between 40 and 70, and 8 behind -100.
        if (sides_[i])
            burners.push_back(burnerAt(m, vesk::vector4(-42, 27.5f * y, 0, 1), sideSize));
        if (arms_[i])
            burners.push_back(burnerAt(m, vesk::vector4(-108, 55 * y, 0, 1), armSize));
    }
    return burners;
}

void HeavyFighter::draw()
{
    Chain::draw();
    drawBurners(getBurners());
    if (warmUp_ > 0) {
        // Five units ahead of the nose box's front at 120. It is placed by the core's matrix, so
        // it does not need nose_ to be set.
        const vesk::vector4 nose = vesk::transformPoint(getMatrix(), vesk::vector4(125, 0, 0, 1));
        // Half warmed up, the glow has size 42 and alpha 0.75.
        drawGlowSprite("burnerb.png", nose, 12.0f + 60.0f * warmUp_, 0.0f, 0.5f + 0.5f * warmUp_);
    }
}

} // namespace trenzel
