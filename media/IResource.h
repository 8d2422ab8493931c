#pragma once
// The one place the game takes its media from: textures, sound effects, built-in models,
// shaders and music, all requested by name (see ResourceTable.h).

#include <string>

#include "vesk/Object.h"
#include "vesk/RefCounter.h"

namespace vesk {
class FragmentShader;
class Texture;
class VertexShader;
} // namespace vesk

namespace trenzel {

class IMusic;
class ISound;
class VertexBufferObject;

// KEEP THE ORDER OF THE VIRTUAL OPERATIONS.
class IResource : public RefCounter {
public:
    ~IResource() override = default;
    // Throws std::runtime_error name + ": texture not found" for a name outside the table.
    virtual vesk::Ref<vesk::Texture> getTexture(const std::string& name) = 0;
    // Empty for a name outside the table.
    virtual vesk::Ref<VertexBufferObject> getModel(const std::string& name) = 0;
    // A new compiled shader every call; the caller links it into its program and keeps it.
    virtual vesk::Ref<vesk::VertexShader> createVertexShader(const std::string& name) = 0;
    virtual vesk::Ref<vesk::FragmentShader> createFragmentShader(const std::string& name) = 0;
    // A new piece from its loose file, which becomes the current music; the previous one is
    // dropped, which stops the stream. A piece that does not load is silent.
    virtual vesk::Ref<IMusic> loadMusic(const std::string& name) = 0;
    // Throws std::runtime_error name + ": sound not found" for a name outside the table.
    virtual vesk::Ref<ISound> getSound(const std::string& name) = 0;
};

} // namespace trenzel
