// POSIX implementation of the file-system helpers.
#include "vesk/FileSystem.h"

#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace vesk {

bool isDirectory(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool createDirectory(const std::string& path)
{
    return ::mkdir(path.c_str(), 0777) == 0;
}

bool removePath(const std::string& path)
{
    struct stat st;
    // lstat: a link to a directory is deleted as a link.
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return ::rmdir(path.c_str()) == 0;
    return ::unlink(path.c_str()) == 0;
}

bool renamePath(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

Dir::Dir(const std::string& path) : path_(path)
{
    // "" stays "" (the working directory), so getPath() + name is always the entry's path.
    if (!path_.empty() && path_.back() != '/')
        path_ += '/';
    DIR* d = ::opendir(path_.empty() ? "." : path_.c_str());
    if (!d)
        return;
    while (const dirent* e = ::readdir(d))
        names_.emplace_back(e->d_name);
    ::closedir(d);
}

} // namespace vesk
