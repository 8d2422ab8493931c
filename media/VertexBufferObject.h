#pragma once
// Interleaved vertices in a GL array buffer, or in client memory when the option
// "vertex_buffer" is off or the usage is 0. Main thread only (GL).

#include <cstddef>
#include <vector>

#include "media/IVertexBufferObject.h"
#include "vesk/RefCounter.h"

namespace trenzel {

class VertexBufferObject : public IVertexBufferObject, public RefCounter {
public:
    // count vertices of an interleaved format (GL_V2F, GL_V3F, GL_N3F_V3F, GL_T2F_V3F or
    // GL_T2F_N3F_V3F; anything else throws std::runtime_error "VertexBufferObject::VertexBufferObject()")
    // at stride bytes apart (0: packed). A stride shorter than one vertex of the format throws
    // too, since drawing would read past the data. usage is a GL buffer usage such as
    // GL_STATIC_DRAW, or 0 for client memory; it is forced to 0 while GL buffers are not allowed.
    // A GL buffer starts without data, client memory with zero bytes.
    VertexBufferObject(int count, unsigned int format, int stride, unsigned int usage);
    ~VertexBufferObject() override;
    VertexBufferObject(const VertexBufferObject&) = delete;
    VertexBufferObject& operator=(const VertexBufferObject&) = delete;

    void bind() override;
    void unbind() override;
    // GL buffer: binds it and maps it write-only. Client memory: the bytes themselves.
    void* map() override;
    // GL buffer: unmaps and unbinds it.
    void unmap() override;
    void draw() override;

    // Whether new vertex buffers may live in GL buffers: the option "vertex_buffer", set by the
    // application at start-up (after switching it off on machines without OpenGL 1.5). Off by
    // default, as the option is.
    static void setBufferObjectsAllowed(bool allowed);
    static bool areBufferObjectsAllowed();

    // The packed size of one vertex of an accepted format, 0 for any other.
    static int vertexSize(unsigned int format);

    unsigned int getBufferName() const { return buffer_; }
    int getStride() const { return stride_; }
    int getCount() const { return count_; }
    unsigned int getMode() const { return mode_; }
    unsigned int getFormat() const { return format_; }
    unsigned int getUsage() const { return usage_; }
    std::size_t getByteSize() const { return static_cast<std::size_t>(count_) * static_cast<std::size_t>(stride_); }
    // The client bytes (empty with a GL buffer).
    const std::vector<unsigned char>& getClientBytes() const { return bytes_; }

private:
    unsigned int buffer_ = 0;
    int stride_;
    int count_;
    unsigned int mode_;
    unsigned int format_;
    unsigned int usage_;
    std::vector<unsigned char> bytes_;
};

} // namespace trenzel
