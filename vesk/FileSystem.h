#pragma once
// File-system helpers. Paths are narrow strings, relative to the working directory unless
// absolute. All operating-system calls live in FileSystem.cpp, so a port replaces only that file.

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
