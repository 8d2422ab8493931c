/*
 * Stores vertices for drawing as quads, in one of two places that the constructor picks for the
 * object's lifetime. From then on a nonzero buffer_ steers each call to the GL buffer, and zero to
 * bytes_. Callers fill the storage between map and unmap, then call bind before draw, which relies
 * on the array state bind sets.
 */
#include "media/VertexBufferObject.h"

#include <GL/glew.h>

#include <stdexcept>

namespace trenzel {

namespace {

bool bufferObjectsAllowed = false;

} // namespace

int VertexBufferObject::vertexSize(unsigned int format)
{
    switch (format) {
    case GL_V2F:
        return 2 * sizeof(GLfloat);
    case GL_V3F:
        return 3 * sizeof(GLfloat);
    case GL_N3F_V3F:
        return 6 * sizeof(GLfloat);
    case GL_T2F_V3F:
        return 5 * sizeof(GLfloat);
    case GL_T2F_N3F_V3F:
        return 8 * sizeof(GLfloat);
    default:
        return 0;
    }
}

VertexBufferObject::VertexBufferObject(int count, unsigned int format, int stride, unsigned int usage)
    : stride_(stride), count_(count), mode_(GL_QUADS), format_(format), usage_(usage)
{
    const int size = vertexSize(format);
    // For GL_T2F_V3F, 20 bytes a vertex, stride 0 becomes 20, 24 leaves 4 bytes of padding and 16
    // throws.
    if (size == 0 || count < 0 || stride < 0 || (stride != 0 && stride < size))
        throw std::runtime_error("VertexBufferObject::VertexBufferObject()");
    if (stride_ == 0)
        stride_ = size;
    if (!bufferObjectsAllowed)
        usage_ = 0;

    if (usage_ != 0) {
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        buffer_ = buffer;
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        // getByteSize needs the stride resolved above: 4 packed GL_T2F_V3F vertices take 80 bytes.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(getByteSize()), nullptr, usage_);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    } else {
        bytes_.assign(getByteSize(), 0);
    }
}

VertexBufferObject::~VertexBufferObject()
{
    if (buffer_ != 0) {
        GLuint buffer = buffer_;
        glDeleteBuffers(1, &buffer);
    }
}

void VertexBufferObject::bind()
{
    if (buffer_ != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        // With a buffer bound, the pointer counts as an offset into it, so null means its first
        // byte.
        glInterleavedArrays(format_, stride_, nullptr);
    } else {
        glInterleavedArrays(format_, stride_, bytes_.data());
    }
}

void VertexBufferObject::unbind()
{
    if (buffer_ != 0)
        glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void* VertexBufferObject::map()
{
    if (buffer_ == 0)
        return bytes_.data();
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // The buffer stays bound until unmap, which acts on the bound buffer; mapping can fail and
    // give null.
    return glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY);
}

void VertexBufferObject::unmap()
{
    if (buffer_ == 0)
        return;
    glUnmapBuffer(GL_ARRAY_BUFFER);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VertexBufferObject::draw() { glDrawArrays(mode_, 0, count_); }

void VertexBufferObject::setBufferObjectsAllowed(bool allowed) { bufferObjectsAllowed = allowed; }

bool VertexBufferObject::areBufferObjectsAllowed() { return bufferObjectsAllowed; }

} // namespace trenzel
