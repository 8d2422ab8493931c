#include "media/Resource.h"

#include <GL/glew.h>

#include <stdexcept>

#include "media/BuiltinModels.h"
#include "media/HeadlessResource.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "media/VertexBufferObject.h"
#include "vesk/FileSystem.h"
#include "vesk/GraphicsContext.h"
#include "vesk/RPKExtracter.h"
#include "vesk/ShaderObject.h"
#include "vesk/Texture.h"
#include "vesk/bstream.h"

namespace trenzel {

namespace {

// Deletes an extracted member once its medium is loaded, also when loading throws.
class ExtractedFile {
public:
    explicit ExtractedFile(std::string path) : path_(std::move(path)) {}
    ~ExtractedFile() { vesk::removePath(path_); }
    ExtractedFile(const ExtractedFile&) = delete;
    ExtractedFile& operator=(const ExtractedFile&) = delete;

private:
    std::string path_;
};

} // namespace

template <class Load>
auto Resource::loadMedium(const std::string& name, const char* kind, Load load)
{
    const std::string path = directory_ + name;
    if (vesk::isRegularFile(path))
        return load(path);
    // A directory of that name keeps the member from being written, so it is not found either.
    if (!archive_->extractToFile(name, directory_))
        throw std::runtime_error(name + ": " + kind + " not found");
    ExtractedFile extracted(path);
    return load(path);
}

Resource::Resource(const std::string& directory)
    : directory_(directory),
      archiveFile_(new std::fstream(directory + resourceArchive, std::ios::in | std::ios::binary)),
      archiveStream_(new vesk::biostream(*archiveFile_)),
      archive_(new vesk::RPKExtracter(*archiveStream_))
{
    for (const char* name : textureNames) {
        if (textures_.count(name))
            continue;
        // An image that does not decode still gives an entry: a texture without GL storage.
        textures_[name] = loadMedium(name, "texture", [](const std::string& path) {
            return vesk::Ref<vesk::Texture>(new vesk::Texture(path));
        });
    }
    for (const char* name : soundNames) {
        if (sounds_.count(name))
            continue;
        // Without a device, or for a file that does not decode, a Sound that plays nothing.
        sounds_[name] = loadMedium(name, "sound", [](const std::string& path) {
            vesk::Ref<Sound> sound(new Sound);
            sound->load(path);
            return vesk::Ref<ISound>(sound);
        });
    }
    models_["plane"] = makePlaneModel(GL_STATIC_DRAW);
    models_["cube"] = makeCubeModel(GL_STATIC_DRAW);
    models_["generic"] = makeGenericModel();
}

Resource::~Resource() = default;

vesk::Ref<vesk::Texture> Resource::getTexture(const std::string& name)
{
    auto it = textures_.find(name);
    if (it == textures_.end())
        throw std::runtime_error(name + ": texture not found");
    return it->second;
}

vesk::Ref<VertexBufferObject> Resource::getModel(const std::string& name)
{
    auto it = models_.find(name);
    return it == models_.end() ? vesk::Ref<VertexBufferObject>() : it->second;
}

vesk::Ref<vesk::VertexShader> Resource::createVertexShader(const std::string& name)
{
    return loadMedium(name, "shader", [](const std::string& path) {
        return vesk::Ref<vesk::VertexShader>(new vesk::VertexShader(path));
    });
}

vesk::Ref<vesk::FragmentShader> Resource::createFragmentShader(const std::string& name)
{
    return loadMedium(name, "shader", [](const std::string& path) {
        return vesk::Ref<vesk::FragmentShader>(new vesk::FragmentShader(path));
    });
}

vesk::Ref<IMusic> Resource::loadMusic(const std::string& name)
{
    vesk::Ref<Music> music(new Music);
    music->load(directory_ + name);
    // The previous piece goes only now, after the new one is open; its destructor stops the stream.
    music_ = vesk::Ref<IMusic>(music);
    return music_;
}

vesk::Ref<ISound> Resource::getSound(const std::string& name)
{
    auto it = sounds_.find(name);
    if (it == sounds_.end())
        throw std::runtime_error(name + ": sound not found");
    return it->second;
}

vesk::Ref<IResource> createResource()
{
    if (vesk::hasGraphics())
        return vesk::Ref<IResource>(new Resource);
    return vesk::Ref<IResource>(new HeadlessResource);
}

} // namespace trenzel
