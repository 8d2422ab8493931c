#pragma once
// The game's media for a test's working directory: "resource/" with a link to every file the
// build made. A directory of its own, since the resource manager writes the archive members it
// loads beside them for the moment of loading.

#include <filesystem>

namespace trenzel::test {

inline void linkGameMedia(const std::filesystem::path& workingDirectory)
{
    namespace fs = std::filesystem;
    const fs::path media = fs::path(TRENZEL_BINARY_DIR) / "bin" / "resource";
    const fs::path here = workingDirectory / "resource";
    fs::create_directory(here);
    for (const fs::directory_entry& file : fs::directory_iterator(media))
        if (file.is_regular_file())
            fs::create_symlink(file.path(), here / file.path().filename());
}

} // namespace trenzel::test
