#include "input/RecordFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include <zlib.h>

#include "input/IInput.h"
#include "input/InputStream.h"
#include "vesk/FileSystem.h"
#include "vesk/GzipFile.h"

namespace trenzel {

std::int32_t recordScore(float score)
{
    if (std::isnan(score))
        return 0;
    if (score >= 2147483647.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (score <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(score);
}

// readRecordFile() throws this text when the file cannot be opened, and the next one when its
// contents break the format.
const char* const recordOpenError = "リプレイデータを開けませんでした。";
const char* const recordFormatError = "不正な形式のリプレイデータです。";

namespace {

// Words are read in pieces of this many, so that memory follows what the file really holds
// until the count has been checked.
constexpr std::size_t chunkWords = 16384;

class GzFile {
public:
    GzFile(const std::string& path, const char* mode) : file_(gzopen(path.c_str(), mode)) {}
    explicit GzFile(gzFile file) : file_(file) {}
    ~GzFile()
    {
        if (file_)
            gzclose(file_);
    }
    GzFile(const GzFile&) = delete;
    GzFile& operator=(const GzFile&) = delete;

    gzFile get() const { return file_; }
    // The stream is closed by whoever gave it.
    void release() { file_ = nullptr; }
    explicit operator bool() const { return file_ != nullptr; }
    // zlib reads a file that is not gzip as it is; a record must be gzip.
    bool isGzip() const { return gzdirect(file_) == 0; }

    bool readInt32(std::int32_t& value)
    {
        // All four bytes or nothing: on false the value keeps what it held before.
        unsigned char b[4];
        if (gzread(file_, b, sizeof b) != static_cast<int>(sizeof b))
            return false;
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                          static_cast<std::uint32_t>(b[2]) << 16 |
                                          static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    }
    // Up to n bytes; fewer when the file ends.
    std::string readBytes(std::size_t n)
    {
        std::string s(n, '\0');
        const int got = n ? gzread(file_, &s[0], static_cast<unsigned>(n)) : 0;
        s.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return s;
    }
    void writeInt32(std::int32_t value)
    {
        const auto v = static_cast<std::uint32_t>(value);
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        gzwrite(file_, b, sizeof b);
    }

private:
    gzFile file_;
};

[[noreturn]] void badFormat() { throw std::runtime_error(recordFormatError); }

bool validHeader(const RecordHeader& h, std::int32_t participants)
{
    // Mode 0 to 4 and stage 0 to 5 match the buttons of the record dialog. No participants at all
    // is valid.
    return h.mode >= 0 && h.mode <= 4 && h.stage >= 0 && h.stage <= 5 && participants >= 0 &&
           participants <= maxRecordParticipants;
}

// Opens the file and reads the version and the header; participantCount is the last header
// field. Errors as readRecordFile's.
void readHeader(GzFile& file, RecordHeader& h, std::int32_t& participants)
{
    // Comes before isGzip() and the reads, which need an open handle.
    if (!file)
        throw std::runtime_error(recordOpenError);
    std::int32_t version = 0;
    if (!file.isGzip() || !file.readInt32(version) || version != recordVersion)
        badFormat();
    if (!file.readInt32(h.mode) || !file.readInt32(h.stage) || !file.readInt32(h.option) ||
        !file.readInt32(h.score) || !file.readInt32(h.seed) || !file.readInt32(h.avgFps) ||
        !file.readInt32(participants))
        badFormat();
    // Runs before any participant is read, so the loop in readRecordFile() can rely on a bounded
    // count.
    if (!validHeader(h, participants))
        badFormat();
}

// The participant's name; false when the file ended before its length.
bool readName(GzFile& file, std::string& name)
{
    std::int32_t length = 0;
    if (!file.readInt32(length))
        return false;
    // A length outside the range throws instead of returning false, because the bytes after it
    // could no longer be located.
    if (length < 0 || length > recordNameBytes)
        badFormat();
    name = file.readBytes(static_cast<std::size_t>(length));
    return true;
}

bool readWordCount(GzFile& file, std::int32_t& count)
{
    if (!file.readInt32(count))
        return false;
    // This limit also bounds memory: readWords() fills up to the full count with zeros, however
    // short the file is.
    if (count < 0 || count > maxRecordWords)
        badFormat();
    return true;
}

// The serialised stream after its count. Words the file lacks are zero words, as if the stream
// had run dry. Answers how many the file held.
std::size_t readWords(GzFile& file, std::int32_t count, InputStream& stream)
{
    std::vector<unsigned char> bytes;
    std::size_t left = static_cast<std::size_t>(count);
    std::size_t held = 0;
    bool ended = false;
    while (left > 0 && !ended) {
        const std::size_t n = std::min(left, chunkWords);
        bytes.assign(n * 2, 0);
        const int got = gzread(file.get(), bytes.data(), static_cast<unsigned>(bytes.size()));
        const std::size_t whole = got > 0 ? static_cast<std::size_t>(got) / 2 : 0;
        stream.appendLittleEndian(bytes.data(), whole);
        ended = whole < n;
        left -= whole;
        held += whole;
    }
    stream.appendZeros(left);
    return held;
}

// What is wrong with the end of a stream whose content has been read: "" when it ends as a gzip
// stream must (bytes after the record are not damage).
std::string streamEndDamage(GzFile& file)
{
    unsigned char extra = 0;
    const int got = gzread(file.get(), &extra, 1);
    int error = Z_OK;
    gzerror(file.get(), &error);
    if (got >= 0 && error == Z_OK)
        return {};
    return error == Z_BUF_ERROR ? "the gzip stream ends early, without its trailer" : "the gzip stream is broken";
}

std::int32_t truncateName(const std::string& name)
{
    // Keeps the written length within what readName() accepts; a longer name is cut at that many
    // bytes.
    return static_cast<std::int32_t>(std::min<std::size_t>(name.size(), recordNameBytes));
}

} // namespace

bool writeRecordFile(const std::string& path, const RecordHeader& header, const std::vector<RecordedPlayer>& players)
{
    // Written whole or not at all: a kill or a full disk keeps the old record of that name.
    vesk::ReplacingFile out(path);
    if (!out.isOpen())
        return false;
    gzFile gz = vesk::openGzip(out);
    if (gz) {
        GzFile file(gz);
        file.writeInt32(recordVersion);
        file.writeInt32(header.mode);
        file.writeInt32(header.stage);
        file.writeInt32(header.option);
        file.writeInt32(header.score);
        file.writeInt32(header.seed);
        file.writeInt32(header.avgFps);
        file.writeInt32(static_cast<std::int32_t>(players.size()));
        for (const RecordedPlayer& p : players) {
            const std::int32_t length = truncateName(p.name);
            file.writeInt32(length);
            if (length > 0)
                gzwrite(gz, p.name.data(), static_cast<unsigned>(length));
            if (p.input) {
                p.input->save(gz);
            } else {
                file.writeInt32(0);
            }
        }
        file.release();
    }
    // Every write's failure stays in the stream's state, which the commit checks.
    return vesk::commitGzip(out, gz);
}

Record readRecordFile(const std::string& path)
{
    GzFile file(path, "rb");
    Record record;
    std::int32_t participants = 0;
    readHeader(file, record.header, participants);
    bool ended = false;
    for (std::int32_t i = 0; i < participants; ++i) {
        InputClientReplay::Participant p{"", vesk::Ref<InputStream>(new InputStream)};
        std::int32_t count = 0;
        ended = ended || !readName(file, p.name) || !readWordCount(file, count);
        if (ended && record.damage.empty())
            record.damage = "participant " + std::to_string(i) + " is missing";
        if (!ended) {
            const std::size_t held = readWords(file, count, *p.stream);
            if (held < static_cast<std::size_t>(count) && record.damage.empty())
                record.damage = "participant " + std::to_string(i) + " has " + std::to_string(held) + " of its " +
                                std::to_string(count) + " words";
        }
        record.participants.push_back(p);
    }
    if (record.damage.empty())
        record.damage = streamEndDamage(file);
    return record;
}

// Reads only as far as the first participant's word count and leaves the words unread, which keeps
// listing a directory cheap. An unreadable file gives no value instead of an exception.
std::optional<RecordSummary> readRecordSummary(const std::string& directory, const std::string& fileName)
{
    const std::string path = directory.empty() ? fileName : directory + "/" + fileName;
    try {
        GzFile file(path, "rb");
        RecordHeader h;
        std::int32_t participants = 0;
        readHeader(file, h, participants);
        RecordSummary s;
        s.fileName = fileName;
        s.mode = h.mode;
        s.stage = h.stage;
        s.option = h.option;
        s.score = h.score;
        s.avgFps = h.avgFps;
        s.participantCount = participants;
        std::int32_t count = 0;
        // The time is the first participant's number of words. If the file ends before that
        // number, the summary is still returned with its time unset here.
        if (participants > 0 && readName(file, s.name) && readWordCount(file, count))
            s.time = count;
        return s;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

std::vector<RecordSummary> listRecords(const std::string& directory)
{
    std::vector<RecordSummary> out;
    vesk::Dir dir(directory);
    for (const std::string& name : dir.getFileNames()) {
        // Hidden names are files being written (or left by a writer that was killed).
        if (name.empty() || name[0] == '.' || !vesk::isRegularFile(dir.getPath() + name))
            continue;
        if (std::optional<RecordSummary> s = readRecordSummary(directory, name))
            out.push_back(*s);
    }
    return out;
}

const char* recordModeName(int mode)
{
    static const char* const names[] = {"light", "normal", "heavy", "excess", "future"};
    // Numbers outside the table give "?", so callers need not check the range first.
    return mode >= 0 && mode < 5 ? names[mode] : "?";
}

const char* recordStageName(int stage)
{
    static const char* const names[] = {"all", "1", "2", "3", "4", "5", "ex"};
    return stage >= 0 && stage < 7 ? names[stage] : "?";
}

std::string recordItemText(const RecordSummary& s)
{
    char text[128];
    // snprintf() cuts the text at 127 bytes plus the terminating zero, so a long name may push out
    // the score.
    std::snprintf(text, sizeof text, "%s %s %s %d", s.name.c_str(), recordModeName(s.mode),
                  recordStageName(s.stage), s.score);
    return text;
}

std::string recordToolTip(const RecordSummary& s)
{
    char text[256];
    // The time counts sixtieths of a second, 3600 to the minute. For 7530, 7530 / 3600 gives 2
    // minutes, the rest of 330 / 60 gives 5 seconds, and the text reads "2m05s".
    std::snprintf(text, sizeof text, "name: %s\nmode: %s\nstage: %s\nscore: %d\ntime: %dm%02ds\navg fps:%d",
                  s.name.c_str(), recordModeName(s.mode), recordStageName(s.stage), s.score, s.time / 3600,
                  s.time % 3600 / 60, s.avgFps);
    return text;
}

} // namespace trenzel
