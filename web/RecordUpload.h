#pragma once
// What an upload to the ranking must be: one multipart form part "data" holding a replay
// record, checked by the game's own record reader and then byte for byte against the layout.

#include <optional>
#include <string>

#include "input/RecordFile.h"

namespace trenzel::web {

// The part of a multipart/form-data body. The game's client writes "multipart/form-data,
// boundary=aabbcc" and no line end before the closing delimiter; ordinary clients write ";" and
// one. Both read.
struct FormPart {
    std::string fieldName;
    std::string fileName;
    std::string content;
};

// The first part of the body, or none when the content type has no boundary or the body is not
// multipart.
std::optional<FormPart> parseFormPart(const std::string& contentType, const std::string& body);

struct CheckedRecord {
    Record record;
    // The gzip member exactly (a line end after it, from the form, is not part of it).
    std::string bytes;
};

// The record in content, or none with the reason in `why`: not a single gzip member whose
// uncompressed bytes are exactly one record (version 104, header values in range, 1 to 4
// participants, names and word counts within bounds, nothing missing and nothing after it), or a
// first participant's name that validName() refuses. Two trailing bytes "\r\n" after the member
// are the form's line end and are dropped.
std::optional<CheckedRecord> checkRecord(const std::string& content, std::string& why);

} // namespace trenzel::web
