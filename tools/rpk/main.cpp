// rpk: packs, lists and unpacks RPK archives.
//   rpk pack ARCHIVE PATH...     files, or directories' contents named relative to them
//   rpk list ARCHIVE             one member name a line, sorted
//   rpk extract ARCHIVE [DIR]    every member below DIR (default: the working directory)
//   rpk keygen PUBLIC SECRET     a new key pair for update packages, as two hex text files;
//                                existing files are never replaced
//   rpk sign SECRET PACKAGE      prints the package's signature (hex), the third field of its
//                                line in the update service's version list
// Exit status: 0 done, 1 failed (or some members refused), 2 wrong usage.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "updater/PackageSignature.h"

#include "vesk/FileSystem.h"
#include "vesk/RPKExtracter.h"
#include "vesk/RPKWriter.h"
#include "vesk/bstream.h"

namespace {

int usage()
{
    std::cerr << "usage: rpk pack ARCHIVE PATH...\n"
                 "       rpk list ARCHIVE\n"
                 "       rpk extract ARCHIVE [DIR]\n"
                 "       rpk keygen PUBLIC SECRET\n"
                 "       rpk sign SECRET PACKAGE\n";
    return 2;
}

// Creates every level of dir; true when it exists afterwards.
bool makeDirectories(const std::string& dir)
{
    for (std::size_t i = 1; i <= dir.size(); ++i)
        if (i == dir.size() || dir[i] == '/')
            vesk::createDirectory(dir.substr(0, i));
    return vesk::isDirectory(dir);
}

int pack(const std::string& archive, const std::vector<std::string>& paths)
{
    std::string error;
    if (!vesk::packRPK(archive, paths, error)) {
        std::cerr << "rpk: " << error << '\n';
        return 1;
    }
    return 0;
}

template <class F>
int withArchive(const std::string& archive, F use)
{
    std::fstream file(archive, std::ios::in | std::ios::binary);
    vesk::biostream stream(file);
    vesk::RPKExtracter reader(stream);
    if (!reader.hasHeader()) {
        std::cerr << "rpk: " << archive << ": not an archive\n";
        return 1;
    }
    return use(reader);
}

int list(const std::string& archive)
{
    return withArchive(archive, [](vesk::RPKExtracter& reader) {
        for (int i = 0; i < reader.getFileCount(); ++i)
            std::cout << reader.getFileName(i) << '\n';
        return 0;
    });
}

int extract(const std::string& archive, std::string dir)
{
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return withArchive(archive, [&](vesk::RPKExtracter& reader) {
        if (!dir.empty() && !makeDirectories(dir.substr(0, dir.size() - 1))) {
            std::cerr << "rpk: " << dir << ": cannot be created\n";
            return 1;
        }
        int status = 0;
        for (int i = 0; i < reader.getFileCount(); ++i) {
            const std::string name = reader.getFileName(i);
            if (i > 0 && name == reader.getFileName(i - 1))
                continue; // a later entry of the same name replaced it
            if (!reader.extractToFile(name, dir)) {
                std::cerr << "rpk: " << name << ": not extracted\n";
                status = 1;
            }
        }
        return status;
    });
}

// Creates the file, which must not exist yet, with the given mode and writes the text.
bool writeNewFile(const std::string& path, const std::string& text, mode_t mode)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        std::cerr << "rpk: " << path << ": " << std::strerror(errno) << '\n';
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    const bool ok = ::close(fd) == 0 && done == text.size();
    if (!ok)
        std::cerr << "rpk: " << path << ": not written\n";
    return ok;
}

// The first line of a text file.
bool readLine(const std::string& path, std::string& line)
{
    std::ifstream in(path);
    if (!std::getline(in, line)) {
        std::cerr << "rpk: " << path << ": cannot be read\n";
        return false;
    }
    return true;
}

int keygen(const std::string& publicPath, const std::string& secretPath)
{
    std::string publicKey, secretKey;
    if (!trenzel::makeKeyPair(publicKey, secretKey)) {
        std::cerr << "rpk: no key pair could be made\n";
        return 1;
    }
    // The secret first: a pair is only useful with it, and it is the one never to overwrite.
    if (!writeNewFile(secretPath, secretKey + "\n", 0600))
        return 1;
    if (!writeNewFile(publicPath, publicKey + "\n", 0644)) {
        ::unlink(secretPath.c_str());
        return 1;
    }
    return 0;
}

int sign(const std::string& secretPath, const std::string& package)
{
    std::string secretKey;
    if (!readLine(secretPath, secretKey))
        return 1;
    std::ifstream in(package, std::ios::binary);
    if (!in) {
        std::cerr << "rpk: " << package << ": cannot be read\n";
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string signature = trenzel::signPackage(secretKey, bytes.data(), bytes.size());
    if (signature.empty()) {
        std::cerr << "rpk: " << secretPath << ": not a secret key\n";
        return 1;
    }
    std::cout << signature << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "pack")
        return pack(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    if (args.size() == 2 && args[0] == "list")
        return list(args[1]);
    if ((args.size() == 2 || args.size() == 3) && args[0] == "extract")
        return extract(args[1], args.size() == 3 ? args[2] : std::string());
    if (args.size() == 3 && args[0] == "keygen")
        return keygen(args[1], args[2]);
    if (args.size() == 3 && args[0] == "sign")
        return sign(args[1], args[2]);
    return usage();
}
