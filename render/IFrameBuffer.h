#pragma once
// A texture copy of one of the window's colour buffers, as the post effects and impacts draw
// with it. Main thread only.

namespace trenzel {

// KEEP THE ORDER OF THE VIRTUAL OPERATIONS.
class IFrameBuffer {
public:
    virtual ~IFrameBuffer() = default;
    // Binds the copy's texture to unit 0 (modulated by the current colour), or texture 0.
    virtual void bind() = 0;
    virtual void unbind() = 0;
    // The texture's sides; the picture fills (0, 0)–(width, height) of them, bottom row first.
    virtual int getAllocatedWidth() const = 0;
    virtual int getAllocatedHeight() const = 0;
    // The size of the viewport the copy was made for.
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
};

} // namespace trenzel
