#pragma once
// Root of everything the game processes: a process-unique id and the virtual operations the
// game walks objects with.

#include <string>

#include <boost/any.hpp>

namespace trenzel {

class Message;

class Object {
public:
    // Takes the next id (the first object of the process gets 1; ids are never reused).
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    virtual void processMessages() = 0;
    virtual void draw() = 0;
    virtual bool isKilled() = 0;
    virtual void receive(Message* message);
    // Call by name: true when some part of the object knows the name. An argument of another
    // type than the name takes raises boost::bad_any_cast and changes nothing.
    virtual bool call(const std::string& name, const boost::any& argument);

    unsigned getId() const { return id_; }

    // Objects alive now (the "obj: %d" read-out) and the id the last object took.
    static int getLiveCount();
    static unsigned getLastId();

private:
    unsigned id_;
};

} // namespace trenzel
