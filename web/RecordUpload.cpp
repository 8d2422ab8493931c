#include "web/RecordUpload.h"

#include <cstdio>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include "input/InputStream.h"
#include "web/Query.h"

namespace trenzel::web {

namespace {

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The value of `key="v"` or `key=v` in a header, or none.
std::optional<std::string> parameter(const std::string& header, const std::string& key)
{
    const std::string low = lower(header);
    std::size_t at = 0;
    while ((at = low.find(key + "=", at)) != std::string::npos) {
        // Only a whole word: "filename=" must not answer for "name=".
        if (at == 0 || low[at - 1] == ' ' || low[at - 1] == ';' || low[at - 1] == ',' || low[at - 1] == '\t')
            break;
        ++at;
    }
    if (at == std::string::npos)
        return std::nullopt;
    std::size_t start = at + key.size() + 1;
    if (start < header.size() && header[start] == '"') {
        const std::size_t end = header.find('"', start + 1);
        if (end == std::string::npos)
            return std::nullopt;
        return header.substr(start + 1, end - start - 1);
    }
    std::size_t end = start;
    while (end < header.size() && header[end] != ';' && header[end] != ',' && header[end] != ' ' &&
           header[end] != '\r' && header[end] != '\n')
        ++end;
    return header.substr(start, end - start);
}

// A memory file holding the bytes, so that the game's reader, which opens a path, reads them
// without anything being written to disk.
class MemoryFile {
public:
    explicit MemoryFile(const std::string& bytes) : fd_(::memfd_create("upload", MFD_CLOEXEC))
    {
        if (fd_ < 0)
            throw std::runtime_error("MemoryFile::MemoryFile()");
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                ::close(fd_);
                throw std::runtime_error("MemoryFile::MemoryFile()");
            }
            done += static_cast<std::size_t>(n);
        }
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

// Inflates one gzip member, producing at most `limit` bytes (one more tells that the data is
// longer than a record can be). `consumed` is how many input bytes the member took; false when
// the data is not one complete, intact member.
bool inflateMember(const std::string& in, std::size_t limit, std::size_t& produced, std::size_t& consumed)
{
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    unsigned char out[16384];
    produced = 0;
    int rc = Z_OK;
    for (;;) {
        z.next_out = out;
        z.avail_out = sizeof out;
        rc = inflate(&z, Z_NO_FLUSH);
        produced += sizeof out - z.avail_out;
        if (rc != Z_OK || produced > limit)
            break;
        if (z.avail_in == 0 && z.avail_out != 0)
            break; // the input ended inside the member
    }
    consumed = in.size() - z.avail_in;
    inflateEnd(&z);
    return rc == Z_STREAM_END && produced <= limit;
}

std::size_t layoutSize(const Record& record)
{
    std::size_t size = 8 * 4;
    for (const InputClientReplay::Participant& p : record.participants)
        size += 4 + p.name.size() + 4 + 2 * p.stream->size();
    return size;
}

} // namespace

std::optional<FormPart> parseFormPart(const std::string& contentType, const std::string& body)
{
    if (lower(contentType).rfind("multipart/form-data", 0) != 0)
        return std::nullopt;
    const std::optional<std::string> boundary = parameter(contentType, "boundary");
    if (!boundary || boundary->empty() || boundary->size() > 70)
        return std::nullopt;
    const std::string open = "--" + *boundary;
    if (body.compare(0, open.size() + 2, open + "\r\n") != 0)
        return std::nullopt;
    const std::size_t headStart = open.size() + 2;
    const std::size_t headEnd = body.find("\r\n\r\n", headStart);
    if (headEnd == std::string::npos)
        return std::nullopt;
    const std::size_t contentStart = headEnd + 4;
    // The content ends at the closing delimiter; searching from the end keeps a record whose
    // bytes happen to hold the boundary whole.
    const std::size_t close = body.rfind(open + "--");
    if (close == std::string::npos || close < contentStart)
        return std::nullopt;

    FormPart part;
    std::size_t line = headStart;
    bool disposition = false;
    while (line < headEnd) {
        std::size_t end = body.find("\r\n", line);
        if (end == std::string::npos || end > headEnd)
            end = headEnd;
        const std::string header = body.substr(line, end - line);
        if (lower(header).rfind("content-disposition:", 0) == 0) {
            disposition = true;
            part.fieldName = parameter(header, "name").value_or("");
            part.fileName = parameter(header, "filename").value_or("");
        }
        line = end + 2;
    }
    if (!disposition)
        return std::nullopt;
    part.content = body.substr(contentStart, close - contentStart);
    return part;
}

std::optional<CheckedRecord> checkRecord(const std::string& content, std::string& why)
{
    CheckedRecord checked;
    try {
        MemoryFile file(content);
        checked.record = readRecordFile(file.path());
    } catch (const std::runtime_error&) {
        why = "not a replay record";
        return std::nullopt;
    }
    const Record& r = checked.record;
    if (r.participants.empty()) {
        why = "a record without participants";
        return std::nullopt;
    }
    if (!validName(r.participants[0].name)) {
        why = "the player's name";
        return std::nullopt;
    }
    // The reader pads a short record with zero words; a ranking keeps only whole ones.
    const std::size_t expected = layoutSize(r);
    std::size_t produced = 0, consumed = 0;
    if (!inflateMember(content, expected, produced, consumed) || produced != expected) {
        why = "a damaged record";
        return std::nullopt;
    }
    const std::size_t rest = content.size() - consumed;
    if (rest != 0 && !(rest == 2 && content.compare(consumed, 2, "\r\n") == 0)) {
        why = "a damaged record";
        return std::nullopt;
    }
    checked.bytes = content.substr(0, consumed);
    return checked;
}

} // namespace trenzel::web
