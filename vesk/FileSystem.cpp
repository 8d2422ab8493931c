// POSIX implementation of the file-system helpers.
#include "vesk/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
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

namespace {

std::atomic<unsigned> replacements{0};

// The file a link names, so that replacing it keeps the link.
std::string followLink(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char real[PATH_MAX];
    return ::realpath(path.c_str(), real) ? std::string(real) : path;
}

// The directory part, "" for a plain name.
std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The rename is durable only once the directory's entry is on disk too.
void syncDirectory(const std::string& directory)
{
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

ReplacingFile::ReplacingFile(const std::string& path) : target_(followLink(path))
{
    struct stat st;
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (target_.empty() || target_.back() == '/' || (exists && S_ISDIR(st.st_mode)))
        return;
    // A file that may not be written stays as it is, as it would for a write in place.
    if (exists && S_ISREG(st.st_mode) && ::access(target_.c_str(), W_OK) != 0)
        return;
    if (exists && !S_ISREG(st.st_mode)) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        return;
    }
    const std::string directory = directoryOf(target_);
    const std::string base = target_.substr(directory.size());
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = directory + "." + base + "." + std::to_string(::getpid()) + "-" +
                std::to_string(replacements.fetch_add(1)) + ".new";
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        temp_.clear();
        return;
    }
    if (exists)
        ::fchmod(fd_, st.st_mode & 07777);
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

bool ReplacingFile::write(const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (!failed_ && fd_ >= 0 && size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed_ = true;
            break;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return !failed_ && fd_ >= 0;
}

int ReplacingFile::duplicateDescriptor()
{
    if (fd_ < 0 || failed_)
        return -1;
    const int copy = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        failed_ = true;
    return copy;
}

void ReplacingFile::closeDescriptor(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool ReplacingFile::commit()
{
    if (fd_ < 0 || failed_) {
        discard();
        return false;
    }
    if (temp_.empty()) {
        // A device or pipe written in place: nothing to flush it to, nothing to rename.
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed || ::rename(temp_.c_str(), target_.c_str()) != 0) {
        discard();
        return false;
    }
    temp_.clear();
    syncDirectory(directoryOf(target_));
    return true;
}

bool replaceFile(const std::string& path, const void* data, std::size_t size)
{
    ReplacingFile file(path);
    return file.write(data, size) && file.commit();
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
