// rpk: packs, lists and unpacks RPK archives.
//   rpk pack ARCHIVE PATH...     files, or directories' contents named relative to them
//   rpk list ARCHIVE             one member name a line, sorted
//   rpk extract ARCHIVE [DIR]    every member below DIR (default: the working directory)
// Exit status: 0 done, 1 failed (or some members refused), 2 wrong usage.

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "vesk/FileSystem.h"
#include "vesk/RPKExtracter.h"
#include "vesk/RPKWriter.h"
#include "vesk/bstream.h"

namespace {

int usage()
{
    std::cerr << "usage: rpk pack ARCHIVE PATH...\n"
                 "       rpk list ARCHIVE\n"
                 "       rpk extract ARCHIVE [DIR]\n";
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
    return usage();
}
