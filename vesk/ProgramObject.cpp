/*
 * Builds and drives a GLSL program through the ARB shader object calls. Shaders are attached
 * first, then link() makes the program usable, enable() makes it current, and the setUniform()
 * overloads pass values by name.
 */
#include "vesk/ProgramObject.h"

#include <GL/glew.h>

#include <iostream>
#include <stdexcept>

namespace vesk {

ProgramObject::ProgramObject() : handle_(glCreateProgramObjectARB()) {}

ProgramObject::~ProgramObject()
{
    if (handle_ != 0)
        glDeleteObjectARB(handle_);
}

void ProgramObject::attach(const Ref<ShaderObject>& shader)
{
    if (!shader)
        return;
    glAttachObjectARB(handle_, shader->getHandle());
    shaders_.push_back(shader);
}

bool ProgramObject::link()
{
    if (handle_ == 0)
        return false;
    // Clears errors left by earlier calls, so that the check after linking sees only new ones. The
    // bound of 32 ends the loop even if glGetError() keeps reporting an error.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glLinkProgramARB(handle_);
    // Starts as GL_FALSE, so a query that writes nothing counts as a failed link.
    GLint status = GL_FALSE;
    glGetObjectParameterivARB(handle_, GL_OBJECT_LINK_STATUS_ARB, &status);
    if (glGetError() == GL_NO_ERROR && status != GL_FALSE)
        return true;
    const std::string log = infoLogOf(handle_);
    std::cerr << log << '\n';
    throw std::runtime_error("ProgramObject::link(): cannot link program object" + log);
}

void ProgramObject::enable() { glUseProgramObjectARB(handle_); }

void ProgramObject::disable() { glUseProgramObjectARB(0); }

int ProgramObject::getUniformLocation(const std::string& name)
{
    const GLint location = glGetUniformLocationARB(handle_, name.c_str());
    if (location == -1)
        std::cerr << "ProgramObject::getUniformLocation(): no such uniform named " << name << '\n';
    return location;
}

// The lookup uses handle_, but glUniform1iARB() writes to the program in use, hence the need for
// enable() beforehand.
void ProgramObject::setUniform(const std::string& name, int value) { glUniform1iARB(getUniformLocation(name), value); }

void ProgramObject::setUniform(const std::string& name, float value)
{
    glUniform1fARB(getUniformLocation(name), value);
}

void ProgramObject::setUniform(const std::string& name, float x, float y)
{
    glUniform2fARB(getUniformLocation(name), x, y);
}

void ProgramObject::setUniform(const std::string& name, float x, float y, float z)
{
    glUniform3fARB(getUniformLocation(name), x, y, z);
}

void ProgramObject::setUniform(const std::string& name, float x, float y, float z, float w)
{
    glUniform4fARB(getUniformLocation(name), x, y, z, w);
}

} // namespace vesk
