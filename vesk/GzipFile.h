#pragma once
// gzip streams (zlib's gz functions, default compression) written through a ReplacingFile, so
// that a record or a flag file is replaced whole or not at all.

#include <zlib.h>

#include "vesk/FileSystem.h"

namespace vesk {

// A writer on the file, null when it cannot be made (the file then fails).
gzFile openGzip(ReplacingFile& file);
// Closes `gz` (null is allowed) and commits the file. False, with the target untouched, when
// any write, the stream's end or the commit failed.
bool commitGzip(ReplacingFile& file, gzFile gz);

} // namespace vesk
