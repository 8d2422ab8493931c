#pragma once
// A GLSL program made of ShaderObjects, which it keeps alive. Main thread only.

#include <string>
#include <vector>

#include "vesk/Object.h"
#include "vesk/ShaderObject.h"

namespace vesk {

class ProgramObject : public Object {
public:
    // An empty program object.
    ProgramObject();
    // Deletes the GL program and drops the shaders.
    ~ProgramObject() override;
    ProgramObject(const ProgramObject&) = delete;
    ProgramObject& operator=(const ProgramObject&) = delete;

    void attach(const Ref<ShaderObject>& shader);
    // False without a GL program. On failure writes the info log to standard error and throws
    // std::runtime_error carrying it.
    bool link();
    // Makes this program current, or program 0.
    void enable();
    void disable();

    // −1, with one line on standard error, when the program has no active uniform of that name.
    // Setting a uniform at −1 is ignored by GL, so drawing goes on without it.
    int getUniformLocation(const std::string& name);

    // These look the name up each time; the program must be enabled.
    void setUniform(const std::string& name, int value);
    void setUniform(const std::string& name, float value);
    void setUniform(const std::string& name, float x, float y);
    void setUniform(const std::string& name, float x, float y, float z);
    void setUniform(const std::string& name, float x, float y, float z, float w);

    unsigned int getHandle() const { return handle_; }
    const std::vector<Ref<ShaderObject>>& getShaders() const { return shaders_; }

private:
    unsigned int handle_ = 0;
    std::vector<Ref<ShaderObject>> shaders_;
};

} // namespace vesk
