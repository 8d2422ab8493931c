#pragma once
// Byte streams: the archive reader, the image codecs and the archive writer read and write
// through these. Positions, sizes and deltas are 32-bit.

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace vesk {

// KEEP THE ORDER OF THE VIRTUAL OPERATIONS: it is the stream layer's published slot order.
class bstream {
public:
    virtual ~bstream() = default;

    virtual void write(const void* data, std::int32_t size) = 0;
    virtual bool read(void* data, std::int32_t size) = 0;
    virtual std::int32_t tellp() = 0;
    virtual void seekp(std::int32_t pos) = 0;
    virtual void skipp(std::int32_t delta) = 0;
    virtual std::int32_t tellg() = 0;
    virtual void seekg(std::int32_t pos) = 0;
    virtual void skipg(std::int32_t delta) = 0;
    virtual std::int32_t size() = 0;
    virtual bool eof() = 0;
    virtual bool fail() = 0;

    virtual void writeBytes(const void* data, std::int32_t size);
    virtual bool readBytes(void* data, std::int32_t size);
};

// Forwards to a standard stream opened by the caller (not owned). A short read still answers
// true; it shows only in eof() and fail().
class biostream : public bstream {
public:
    explicit biostream(std::iostream& stream);

    void write(const void* data, std::int32_t size) override;
    bool read(void* data, std::int32_t size) override;
    std::int32_t tellp() override; // -1 once the stream has failed
    void seekp(std::int32_t pos) override;
    void skipp(std::int32_t delta) override;
    std::int32_t tellg() override; // -1 once the stream has failed
    void seekg(std::int32_t pos) override;
    void skipg(std::int32_t delta) override;
    std::int32_t size() override; // -1 for a failed stream or one beyond 32-bit positions
    bool eof() override;
    bool fail() override;

private:
    std::iostream* stream_;
};

// A growable byte vector with independent read and write positions. Positions are set without
// checks: a write past the end fills the gap with zero bytes, a read past the end fails.
class bbuffer : public bstream {
public:
    bbuffer();

    void write(const void* data, std::int32_t size) override;
    bool read(void* data, std::int32_t size) override;
    std::int32_t tellp() override;
    void seekp(std::int32_t pos) override;
    void skipp(std::int32_t delta) override;
    std::int32_t tellg() override;
    void seekg(std::int32_t pos) override;
    void skipg(std::int32_t delta) override;
    std::int32_t size() override;
    bool eof() override;  // read position at or past the end
    bool fail() override; // the same as eof()

    // Direct access for owners that fill or take the bytes in one piece.
    std::vector<char>& vector() { return bytes_; }
    const std::vector<char>& vector() const { return bytes_; }
    char* data() { return bytes_.data(); }
    const char* data() const { return bytes_.data(); }
    void resize(std::int32_t size);

private:
    std::vector<char> bytes_;
    std::int32_t readPos_ = 0;
    std::int32_t writePos_ = 0;
};

} // namespace vesk
