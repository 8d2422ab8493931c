#pragma once
// Script objects that tie the machinery to what drives it. A linkage binds a moving object to a
// turning layer: each frame it copies how far the object has travelled since the binding into
// the layer's rotation (travel × factor degrees), so gears on the layer turn with a lift or a
// sliding block. It ends itself when the object or the layer is gone.
//
// A destroy linkage holds two objects: while both live it runs its link; once either dies it
// destroys the second (if that one is still there) and ends itself, so a piece dies with
// whatever carries it.

#include "vesk/vector4.h"
#include "world/Layer.h"
#include "world/Optional.h"

namespace trenzel::stage4 {

class Linkage : public Optional {
public:
    static constexpr float defaultFactor = 0.09259259f;

    void onUpdate(UpdateMessage* message) override;

    GameObject* getObject() const { return object_; }
    ChildRotLayer* getLayer() const { return layer_; }
    float getFactor() const { return factor_; }
    // The object's displacement since the binding.
    vesk::vector4 getTravel() const { return travel_; }

protected:
    Linkage(GameObject* object, ChildRotLayer* layer, float factor);
    // The part of the travel that turns the layer.
    virtual float value(const vesk::vector4& travel) const = 0;

private:
    GameObject* object_;
    ChildRotLayer* layer_;
    float factor_;
    vesk::vector4 start_;
    vesk::vector4 travel_{0.0f, 0.0f, 0.0f, 0.0f};
    bool ended_ = false;
};

// Turns with the object's travel in x (a sliding block, the scroll-borne pieces).
class Linkage1 : public Linkage {
public:
    Linkage1(GameObject* object, ChildRotLayer* layer, float factor = defaultFactor);

protected:
    float value(const vesk::vector4& travel) const override { return travel.x; }
};

// Turns with the object's travel in y (the lifts).
class Linkage2 : public Linkage {
public:
    Linkage2(GameObject* object, ChildRotLayer* layer, float factor = defaultFactor);

protected:
    float value(const vesk::vector4& travel) const override { return travel.y; }
};

class DestroyLinkage : public Optional {
public:
    DestroyLinkage(GameObject* first, GameObject* second);

    void onUpdate(UpdateMessage* message) override;

    GameObject* getFirst() const { return first_; }
    GameObject* getSecond() const { return second_; }

protected:
    // Runs each frame while both live; the plain linkage only watches.
    virtual void link(GameObject* first, GameObject* second);

private:
    GameObject* first_;
    GameObject* second_;
    bool ended_ = false;
};

} // namespace trenzel::stage4
