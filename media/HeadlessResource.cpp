/*
 * Fills name-keyed maps of placeholder textures, sounds and models once, in the constructor, and
 * answers requests from them, so callers asking twice for a name share one object. Shader names
 * are only checked against the tables, and a music piece is made anew on each request. Unknown
 * texture, sound and shader names throw, while an unknown model gives an empty reference.
 */
#include "media/HeadlessResource.h"

#include <algorithm>
#include <stdexcept>

#include "media/BuiltinModels.h"
#include "media/Music.h"
#include "media/ResourceTable.h"
#include "media/Sound.h"
#include "media/VertexBufferObject.h"
#include "vesk/ShaderObject.h"
#include "vesk/Texture.h"

namespace trenzel {

namespace {

// Compares text, not pointers, since name is a std::string, so a name built at run time matches
// too.
template <std::size_t N>
bool listed(const std::array<const char*, N>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

template <std::size_t N>
void checkShader(const std::array<const char*, N>& names, const std::string& name)
{
    if (!listed(names, name))
        throw std::runtime_error(name + ": shader not found");
}

} // namespace

HeadlessResource::HeadlessResource()
{
    // Neither an empty texture nor client memory nor an unloaded sound makes a GL or mixer call.
    for (const char* name : textureNames)
        textures_[name] = vesk::Ref<vesk::Texture>(new vesk::Texture);
    for (const char* name : soundNames)
        sounds_[name] = vesk::Ref<ISound>(new Sound);
    models_["plane"] = makePlaneModel(0);
    models_["cube"] = makeCubeModel(0);
    models_["generic"] = makeGenericModel();
}

HeadlessResource::~HeadlessResource() = default;

vesk::Ref<vesk::Texture> HeadlessResource::getTexture(const std::string& name)
{
    // find rather than operator[], which would add an empty entry for an unknown name and hide the
    // error.
    auto it = textures_.find(name);
    if (it == textures_.end())
        throw std::runtime_error(name + ": texture not found");
    return it->second;
}

vesk::Ref<VertexBufferObject> HeadlessResource::getModel(const std::string& name)
{
    auto it = models_.find(name);
    return it == models_.end() ? vesk::Ref<VertexBufferObject>() : it->second;
}

vesk::Ref<vesk::VertexShader> HeadlessResource::createVertexShader(const std::string& name)
{
    checkShader(vertexShaderNames, name);
    return vesk::Ref<vesk::VertexShader>();
}

vesk::Ref<vesk::FragmentShader> HeadlessResource::createFragmentShader(const std::string& name)
{
    checkShader(fragmentShaderNames, name);
    return vesk::Ref<vesk::FragmentShader>();
}

vesk::Ref<IMusic> HeadlessResource::loadMusic(const std::string&)
{
    // The name is not looked at, so no name is refused here. The assignment drops this manager's
    // reference to the previous piece; a caller may still hold its own.
    music_ = vesk::Ref<IMusic>(new Music);
    return music_;
}

vesk::Ref<ISound> HeadlessResource::getSound(const std::string& name)
{
    auto it = sounds_.find(name);
    if (it == sounds_.end())
        throw std::runtime_error(name + ": sound not found");
    return it->second;
}

} // namespace trenzel
