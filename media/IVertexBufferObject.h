#pragma once
// Interleaved vertex data drawn as quads: callers bind, draw, unbind.

namespace trenzel {

class IVertexBufferObject {
public:
    virtual ~IVertexBufferObject() = default;
    // Declares the interleaved arrays (format and stride) on the buffer.
    virtual void bind() = 0;
    virtual void unbind() = 0;
    // A writable pointer to count × stride bytes; unmap before drawing.
    virtual void* map() = 0;
    virtual void unmap() = 0;
    // All vertices from vertex 0, after bind.
    virtual void draw() = 0;
};

} // namespace trenzel
