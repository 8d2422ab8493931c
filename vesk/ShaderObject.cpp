/*
 * Loads a GLSL shader from a file and compiles it during construction, through ARB entry points
 * that GLEW must have loaded beforehand. The constructor creates the GL object, reads the source,
 * hands it over and calls compile(), which on failure throws with the text from infoLogOf. The
 * earlier steps report on standard error and return early, keeping the handle, if there is one,
 * for the destructor to delete.
 */
#include "vesk/ShaderObject.h"

#include <GL/glew.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vesk {

namespace {

bool readWholeFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    // An empty file counts as read and gives an empty text: inserting nothing sets the fail flag
    // of the output stream, not the bad flag of the input.
    return !in.bad();
}

// Errors left by earlier calls must not be taken for ours; a lost context keeps answering one,
// hence the bound.
void clearGLErrors()
{
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

} // namespace

std::string infoLogOf(unsigned int handle)
{
    GLint length = 0;
    glGetObjectParameterivARB(handle, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length <= 0)
        return std::string();
    std::vector<GLcharARB> log(static_cast<std::size_t>(length) + 1, '\0');
    GLsizei written = 0;
    glGetInfoLogARB(handle, length, &written, log.data());
    return std::string(log.data(), static_cast<std::size_t>(written > 0 ? written : 0));
}

ShaderObject::ShaderObject(unsigned int type, const std::string& fileName) : fileName_(fileName)
{
    handle_ = glCreateShaderObjectARB(type);
    if (handle_ == 0) {
        std::cerr << "ShaderObject::ShaderObject(): cannot create shader object: " << fileName << '\n';
        return;
    }
    if (!readWholeFile(fileName, source_)) {
        std::cerr << "ShaderObject::ShaderObject(): cannot open file: " << fileName << '\n';
        return;
    }
    clearGLErrors();
    const GLcharARB* text = source_.c_str();
    const GLint length = static_cast<GLint>(source_.size());
    glShaderSourceARB(handle_, 1, &text, &length);
    if (glGetError() != GL_NO_ERROR) {
        std::cerr << "ShaderObject::ShaderObject(): cannot set shader source: " << fileName << '\n';
        return;
    }
    try {
        compile();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws.
        glDeleteObjectARB(handle_);
        handle_ = 0;
        throw;
    }
}

ShaderObject::~ShaderObject()
{
    // A shader still attached to a program is only marked here; GL frees it once it is detached.
    if (handle_ != 0)
        glDeleteObjectARB(handle_);
}

bool ShaderObject::compile()
{
    if (handle_ == 0)
        return false;
    clearGLErrors();
    glCompileShaderARB(handle_);
    // Starts as GL_FALSE so that a query that sets nothing counts as a failed compile.
    GLint status = GL_FALSE;
    glGetObjectParameterivARB(handle_, GL_OBJECT_COMPILE_STATUS_ARB, &status);
    if (glGetError() != GL_NO_ERROR || status == GL_FALSE) {
        // The log is read while the GL object still exists; the constructor deletes it only after
        // catching this.
        throw std::runtime_error("ShaderObject::compile(): cannot compile shader: " + fileName_ + "\n" +
                                 infoLogOf(handle_));
    }
    compiled_ = true;
    return true;
}

VertexShader::VertexShader(const std::string& fileName) : ShaderObject(GL_VERTEX_SHADER_ARB, fileName) {}

FragmentShader::FragmentShader(const std::string& fileName) : ShaderObject(GL_FRAGMENT_SHADER_ARB, fileName) {}

} // namespace vesk
