#pragma once
// A controller for one class of object: binding it to an object of another class is an error.

#include <stdexcept>

#include "world/GameObject.h"
#include "world/IControler.h"

namespace trenzel {

template <class T>
class TControler : public IControler {
public:
    // Null unbinds. An object of another class raises "TControler::setObject()" and keeps the
    // old binding.
    void setObject(GameObject* o) override
    {
        T* typed = dynamic_cast<T*>(o);
        if (o && !typed)
            throw std::runtime_error("TControler::setObject()");
        object_ = typed;
    }
    T* getObject() const { return object_; }

private:
    T* object_ = nullptr;
};

} // namespace trenzel
