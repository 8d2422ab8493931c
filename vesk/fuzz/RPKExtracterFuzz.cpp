// Any bytes as an archive: open, list, extract every member to memory and to files below a
// scratch directory made and removed for each input. Nothing may escape that directory.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "vesk/FileSystem.h"
#include "vesk/RPKExtracter.h"
#include "vesk/bstream.h"
#include "vesk/fuzz/FuzzFiles.h"

namespace {

// Extraction creates only directories and plain files, so following isDirectory is safe here.
void removeTree(const std::string& path)
{
    if (vesk::isDirectory(path)) {
        const vesk::Dir dir(path);
        for (const std::string& name : dir.getFileNames())
            if (name != "." && name != "..")
                removeTree(dir.getPath() + name);
    }
    vesk::removePath(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Below a tmpfs directory: on disk, making and removing the tree held this to a few
    // thousand runs a second.
    std::string scratch = vesk::fuzz::scratchDirectory() + "/rpk-XXXXXX";
    if (!::mkdtemp(&scratch[0]))
        std::abort();
    // Three levels down, so that an escape of up to three ".." shows as a stray entry.
    const std::string levels[] = {scratch + "/1", scratch + "/1/2", scratch + "/1/2/3"};
    for (const std::string& level : levels)
        vesk::createDirectory(level);
    const std::string root = levels[2] + "/out";
    vesk::createDirectory(root);

    vesk::bbuffer stream;
    stream.vector().assign(data, data + size);
    vesk::RPKExtracter reader(stream);
    for (int i = 0; i < reader.getFileCount(); ++i) {
        const std::string name = reader.getFileName(i);
        if (!reader.exists(name))
            std::abort();
        vesk::bbuffer member;
        reader.extract(name, member);
        reader.extractToFile(name, root + "/");
    }

    // Everything written must be below "out".
    const std::string only[] = {"1", "2", "3", "out"};
    const std::string dirs[] = {scratch, levels[0], levels[1], levels[2]};
    for (int i = 0; i < 4; ++i) {
        const vesk::Dir dir(dirs[i]);
        for (const std::string& name : dir.getFileNames())
            if (name != "." && name != ".." && name != only[i])
                std::abort();
    }
    removeTree(scratch);
    return 0;
}
