#pragma once
// The resource manager without a GL context or audio device (the headless runner, tests): it
// reads no file, yet knows the same names and raises the same "not found" errors. Textures are
// empty, sounds and music silent, the models hold their vertices in client memory, and a shader
// request for a known name answers an empty reference, since nothing draws.

#include <map>
#include <string>

#include "media/IResource.h"

namespace trenzel {

class HeadlessResource : public IResource {
public:
    HeadlessResource();
    ~HeadlessResource() override;
    HeadlessResource(const HeadlessResource&) = delete;
    HeadlessResource& operator=(const HeadlessResource&) = delete;

    vesk::Ref<vesk::Texture> getTexture(const std::string& name) override;
    vesk::Ref<VertexBufferObject> getModel(const std::string& name) override;
    // Empty for a shader of that kind in the table; N + ": shader not found" for any other name.
    vesk::Ref<vesk::VertexShader> createVertexShader(const std::string& name) override;
    vesk::Ref<vesk::FragmentShader> createFragmentShader(const std::string& name) override;
    vesk::Ref<IMusic> loadMusic(const std::string& name) override;
    vesk::Ref<ISound> getSound(const std::string& name) override;

private:
    std::map<std::string, vesk::Ref<vesk::Texture>> textures_;
    std::map<std::string, vesk::Ref<VertexBufferObject>> models_;
    std::map<std::string, vesk::Ref<ISound>> sounds_;
    vesk::Ref<IMusic> music_;
};

} // namespace trenzel
