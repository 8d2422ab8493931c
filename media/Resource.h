#pragma once
// The resource manager with a GL context: every texture, sound and model is made at
// construction, so that play never touches a file for them; shaders and music are read on each
// request. A medium comes from the loose file in the resource directory when there is one, else
// from the archive member of the same name, which is written there for the moment of loading and
// deleted again. Music comes only from loose files. Without an audio device the sounds are
// silent and the music plays nothing.

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "media/IResource.h"
#include "media/ResourceTable.h"

namespace vesk {
class RPKExtracter;
class biostream;
} // namespace vesk

namespace trenzel {

class Resource : public IResource {
public:
    // `directory` ends with '/'. A missing or broken archive is no error. Throws
    // std::runtime_error N + ": texture not found" (or ": sound not found") for the first
    // texture or sound found in neither place.
    explicit Resource(const std::string& directory = resourceDirectory);
    ~Resource() override;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    vesk::Ref<vesk::Texture> getTexture(const std::string& name) override;
    vesk::Ref<VertexBufferObject> getModel(const std::string& name) override;
    // Throw N + ": shader not found" when neither place has it; compile errors throw as the
    // shader reports them.
    vesk::Ref<vesk::VertexShader> createVertexShader(const std::string& name) override;
    vesk::Ref<vesk::FragmentShader> createFragmentShader(const std::string& name) override;
    vesk::Ref<IMusic> loadMusic(const std::string& name) override;
    vesk::Ref<ISound> getSound(const std::string& name) override;

    const std::string& getDirectory() const { return directory_; }

private:
    // Runs load(path) on the loose file, or on the member extracted beside it (deleted after,
    // whether load succeeds or throws). `kind` is "texture", "sound" or "shader".
    template <class Load>
    auto loadMedium(const std::string& name, const char* kind, Load load);

    std::string directory_;
    std::map<std::string, vesk::Ref<vesk::Texture>> textures_;
    std::map<std::string, vesk::Ref<VertexBufferObject>> models_;
    std::map<std::string, vesk::Ref<ISound>> sounds_;
    vesk::Ref<IMusic> music_;
    // The reader keeps pointers into the stream, the stream into the file: declared in that
    // order so that they go in the reverse one.
    std::unique_ptr<std::fstream> archiveFile_;
    std::unique_ptr<vesk::biostream> archiveStream_;
    std::unique_ptr<vesk::RPKExtracter> archive_;
};

// The resource manager for this process: Resource with a GL context, HeadlessResource without.
vesk::Ref<IResource> createResource();

} // namespace trenzel
