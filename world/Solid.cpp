#include "world/Solid.h"

#include "vesk/CollisionDetector.h"
#include "vesk/CollisionModel.h"
#include "vesk/vector4.h"
#include "world/IMessageServer.h"
#include "world/World.h"

namespace trenzel {

namespace {
unsigned lastGroup = 0; // main thread only

bool isPlain(int type)
{
    return type != vesk::ICollisionModel::typeAll && type != vesk::ICollisionModel::typeCompound;
}
} // namespace

unsigned newGroup() { return ++lastGroup; }

Solid::Solid() : group_(newGroup()) {}

bool Solid::call(const std::string& name, const boost::any& argument)
{
    if (name == "setGroup") {
        setGroup(boost::any_cast<unsigned int>(argument));
        return true;
    }
    return GameObject::call(name, argument);
}

unsigned Solid::getKind() { return SOLID; }

void Solid::collide()
{
    World* world = World::current();
    vesk::ICollisionModel* model = getCollisionModel();
    if (!world || !model)
        return;
    // Between two models that are neither "all" nor compound the detector finds nothing unless
    // their boxes overlap: the world leaves out the neighbours that miss.
    const bool plain = isPlain(model->getType());
    // Only larger ids: each pair is found once, by its smaller id.
    const std::vector<GameObject*>& candidates = world->getSolidsTouching(*this, model->getBoundingBox(), plain);
    if (candidates.empty())
        return;
    IMessageServer* server = getMessageServer();
    const float volume = getVolume();
    const unsigned group = getGroup();
    vesk::CollisionDetector detector;
    for (GameObject* candidate : candidates) {
        // The grid holds solids only.
        Solid* other = static_cast<Solid*>(candidate);
        if (group != 0 && other->getGroup() == group)
            continue;
        vesk::ICollisionModel* otherModel = other->getCollisionModel();
        // The smaller model is tested against the larger first; every normal the detector gives
        // points from its first model toward its second, and each party must see the normal
        // pointing from the other toward itself.
        if (other->getVolume() > volume && detector.detect(model, otherModel)) {
            server->sendCollide(this, other, detector.getPosition(), detector.getNormal(), detector.getDepth());
            server->sendCollide(other, this, detector.getPosition(), -detector.getNormal(), detector.getDepth());
        } else if (detector.detect(otherModel, model)) {
            server->sendCollide(this, other, detector.getPosition(), -detector.getNormal(), detector.getDepth());
            server->sendCollide(other, this, detector);
        }
    }
}

vesk::vector4 Solid::getCenter() { return getPosition(); }

unsigned Solid::getGroup() { return group_; }

void Solid::setGroup(unsigned group) { group_ = group; }

} // namespace trenzel
