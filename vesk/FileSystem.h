#pragma once
// File-system helpers. Paths are narrow strings, relative to the working directory unless
// absolute. All operating-system calls live in FileSystem.cpp, so a port replaces only that file.

#include <cstddef>
#include <string>
#include <vector>

#include "vesk/Object.h"

namespace vesk {

bool isDirectory(const std::string& path);   // exists and is a directory
bool isRegularFile(const std::string& path); // exists and is a plain file
// One level only: false when the path exists already or its parent is missing.
bool createDirectory(const std::string& path);
// An empty directory is removed, anything else that is not a directory is deleted.
bool removePath(const std::string& path);
// Replaces a file already at `to`.
bool renamePath(const std::string& from, const std::string& to);
// Both paths exist and name the same file (links and different spellings included).
bool sameFile(const std::string& a, const std::string& b);

// A file written so that a crash, a kill or a failure at any moment leaves either the old file
// or the whole new one, never a mix or an empty file: the bytes go to a temporary file beside the
// target (".NAME.PID-N.new", hidden), are flushed to disk and the file is then renamed over the
// target. A target that exists and is not a plain file (a device, a pipe) cannot be replaced; it
// is written in place, and one that may not be written is left alone. A new file takes the
// target's permissions, or the usual ones for a new file; a link is followed and its file
// replaced.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& path);
    // Without a successful commit the temporary file is removed and the target is untouched.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // False on any failure; later writes do nothing and commit() fails.
    bool write(const void* data, std::size_t size);
    // A second descriptor of the open file for a writer that closes what it is given (zlib's
    // gzdopen); what it writes counts. -1 on failure.
    int duplicateDescriptor();
    static void closeDescriptor(int fd);
    // Marks the file failed, for failures of a writer that wrote through its own descriptor.
    void fail() { failed_ = true; }
    // Flushes the file to disk and puts it in place. False, with the target untouched, after any
    // failure.
    bool commit();

private:
    void discard();

    std::string target_;
    std::string temp_; // empty when writing in place
    int fd_ = -1;
    bool failed_ = false;
};

// The whole file in one go, as ReplacingFile writes it. False when it was not written.
bool replaceFile(const std::string& path, const void* data, std::size_t size);
inline bool replaceFile(const std::string& path, const std::string& bytes)
{
    return replaceFile(path, bytes.data(), bytes.size());
}

// The entries of one directory, in the order the system lists them, "." and ".." included,
// names without the directory part. A directory that cannot be opened gives an empty list.
class Dir : public Object {
public:
    explicit Dir(const std::string& path);

    const std::string& getPath() const { return path_; } // ends with '/' unless ""
    int getFileCount() const { return static_cast<int>(names_.size()); }
    const std::string& getFileName(int i) const { return names_[static_cast<std::size_t>(i)]; }
    const std::vector<std::string>& getFileNames() const { return names_; }

private:
    std::string path_;
    std::vector<std::string> names_;
};

} // namespace vesk
