#pragma once
// GLSL shaders through the ARB shader-object interface. Main thread only.

#include <string>

#include "vesk/Object.h"

namespace vesk {

class ShaderObject : public Object {
public:
    // Deletes the GL shader object.
    ~ShaderObject() override;
    ShaderObject(const ShaderObject&) = delete;
    ShaderObject& operator=(const ShaderObject&) = delete;

    // False without a GL object. Throws std::runtime_error with the file name and the info log
    // when the source does not compile.
    bool compile();

    unsigned int getHandle() const { return handle_; }
    const std::string& getFileName() const { return fileName_; }
    const std::string& getSource() const { return source_; }
    bool isCompiled() const { return compiled_; }

protected:
    // Creates the GL object, reads the whole file as its source and compiles it. A GL object that
    // cannot be made, a file that cannot be read or a source GL refuses is reported on standard
    // error only, and the shader stays uncompiled; a compile error throws (see compile).
    ShaderObject(unsigned int type, const std::string& fileName);

private:
    unsigned int handle_ = 0;
    std::string fileName_;
    std::string source_;
    bool compiled_ = false;
};

class VertexShader : public ShaderObject {
public:
    explicit VertexShader(const std::string& fileName);
};

class FragmentShader : public ShaderObject {
public:
    explicit FragmentShader(const std::string& fileName);
};

// The info log of a shader or program object ("" when it has none).
std::string infoLogOf(unsigned int handle);

} // namespace vesk
