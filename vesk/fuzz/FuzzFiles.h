#pragma once
// Files for fuzz targets that read through a path: a memory file rewritten for each input
// (memfd, opened again by its /proc path), a scratch directory on tmpfs, and an input wrapped as
// a gzip stream for the readers of the game's gzip files. Nothing touches the disk, which kept
// the targets that wrote real files per input below a thousand runs a second.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <zlib.h>

namespace vesk::fuzz {

// The bytes as one gzip stream, quickly (the readers see what the file would hold).
inline std::string gzipped(const std::uint8_t* data, std::size_t size)
{
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    std::string out(deflateBound(&z, static_cast<uLong>(size)) + 32, '\0');
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        std::abort();
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("fuzz", MFD_CLOEXEC))
    {
        if (fd_ < 0)
            std::abort();
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the content.
    void assign(const void* data, std::size_t size)
    {
        if (::ftruncate(fd_, 0) != 0)
            std::abort();
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(fd_, static_cast<const char*>(data) + done, size - done, static_cast<off_t>(done));
            if (n <= 0)
                std::abort();
            done += static_cast<std::size_t>(n);
        }
    }
    void assign(const std::string& bytes) { assign(bytes.data(), bytes.size()); }

    std::string directory() const { return "/proc/self/fd"; }
    std::string name() const { return std::to_string(fd_); }
    std::string path() const { return directory() + "/" + name(); }

private:
    int fd_;
};

// A directory of this process on tmpfs (the temporary directory when there is no /dev/shm),
// made once; for writers that put a file beside their target and rename it.
inline const std::string& scratchDirectory()
{
    static const std::string path = [] {
        namespace fs = std::filesystem;
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "trenzel-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    static const bool cleared = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        });
        return true;
    }();
    (void)cleared;
    return path;
}

} // namespace vesk::fuzz
