#include "vesk/GzipFile.h"

namespace vesk {

gzFile openGzip(ReplacingFile& file)
{
    const int fd = file.duplicateDescriptor();
    if (fd < 0)
        return nullptr;
    gzFile gz = gzdopen(fd, "wb");
    if (!gz) {
        // gzdopen leaves the descriptor open when it fails.
        ReplacingFile::closeDescriptor(fd);
        file.fail();
    }
    return gz;
}

bool commitGzip(ReplacingFile& file, gzFile gz)
{
    if (!gz) {
        file.fail();
        return file.commit();
    }
    // zlib remembers the first failed write; the close writes the rest and the trailer.
    int error = Z_OK;
    gzerror(gz, &error);
    const bool written = error == Z_OK;
    if (gzclose(gz) != Z_OK || !written)
        file.fail();
    return file.commit();
}

} // namespace vesk
