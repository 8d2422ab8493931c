// The files the programs keep survive a writer killed at any write, flush or rename, and a
// failure of any of them: afterwards each holds its old bytes or the whole new ones, never a mix
// or nothing, and a failure leaves no temporary file behind. The writers run in a child under
// strace (vesk/tests/WriteFaults.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "config/ClearFlag.h"
#include "config/Config.h"
#include "input/InputStream.h"
#include "input/RecordFile.h"
#include "vesk/RPKExtracter.h"
#include "vesk/RPKWriter.h"
#include "vesk/bstream.h"
#include "vesk/tests/TempDir.h"
#include "vesk/tests/WriteFaults.h"

namespace trenzel {
namespace {

namespace fs = std::filesystem;
using vesk::test::readFile;
using vesk::test::writeFile;

// What each child writes over the old file: the game's own writers.

int saveConfig(const std::string& dir)
{
    Config config(dir + "/config");
    config.load();
    config.setScoreName("new");
    config.save();
    return 0;
}

int saveFlag(const std::string& dir)
{
    ClearFlag flags(dir + "/flag");
    flags.load();
    flags.get(2) |= 1 << 2;
    flags.save();
    return 0;
}

// Words that compress badly, so that the gzip stream takes many writes.
vesk::Ref<InputStream> noisyWords(std::uint32_t seed, int count)
{
    vesk::Ref<InputStream> stream(new InputStream);
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        stream->append(static_cast<std::uint16_t>((seed >> 16) & 0x3ff));
    }
    return stream;
}

bool writeRecord(const std::string& path, std::uint32_t seed)
{
    RecordHeader header;
    header.seed = static_cast<std::int32_t>(seed);
    vesk::Ref<InputStream> words = noisyWords(seed, 60000);
    return writeRecordFile(path, header, {{"player", words.get()}});
}

int saveRecord(const std::string& dir) { return writeRecord(dir + "/record.dat", 2) ? 0 : 1; }

int extractMember(const std::string& dir)
{
    std::fstream in(dir + "/package.rpk", std::ios::in | std::ios::binary);
    vesk::biostream stream(in);
    vesk::RPKExtracter archive(stream);
    return archive.extractToFile("member.bin", dir + "/") ? 0 : 1;
}

const bool childrenRegistered = vesk::test::childAction("config", saveConfig) &&
                                vesk::test::childAction("flag", saveFlag) &&
                                vesk::test::childAction("record", saveRecord) &&
                                vesk::test::childAction("member", extractMember);

std::string oldFlagBytes()
{
    vesk::test::TempDir dir;
    ClearFlag flags(dir / "flag");
    flags.get(0) = 1;
    flags.save();
    return readFile(dir / "flag");
}

std::string oldRecordBytes()
{
    vesk::test::TempDir dir;
    EXPECT_TRUE(writeRecord(dir / "record.dat", 1));
    return readFile(dir / "record.dat");
}

void writePackage(const std::string& path)
{
    std::string member;
    for (int i = 0; i < 200000; ++i)
        member.push_back(static_cast<char>(i * 7919 % 251));
    std::fstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
    vesk::biostream stream(out);
    vesk::RPKWriter writer(stream);
    ASSERT_TRUE(writer.add("member.bin", member.data(), member.size()));
}

struct WriterCase {
    const char* action;
    const char* file;
    // Whether the writer answers a failure (exit status 1); the settings and flags are saved
    // silently.
    bool reports;
};

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.action; }

class FileWriteFault : public testing::TestWithParam<WriterCase> {};

TEST_P(FileWriteFault, LeavesTheOldFileOrTheWholeNewOne)
{
    ASSERT_TRUE(childrenRegistered);
    ASSERT_TRUE(vesk::test::haveStrace()) << "strace is needed (see the package list in DEVELOPERS.md)";
    const WriterCase c = GetParam();
    vesk::test::TempDir dir;
    const std::string target = dir / c.file;
    const std::string action = c.action;
    const std::string oldBytes = action == "config" ? std::string("vsync=0\nscorename=old\n")
                                 : action == "flag" ? oldFlagBytes()
                                 : action == "record" ? oldRecordBytes()
                                                      : std::string("old member");
    if (action == "member")
        writePackage(dir / "package.rpk");
    const auto prepare = [&] {
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path()))
            if (e.path().filename() != "package.rpk")
                fs::remove(e.path());
        writeFile(target, oldBytes);
    };

    prepare();
    ASSERT_EQ(vesk::test::runChild(action, dir.path()), 0);
    const std::string newBytes = readFile(target);
    ASSERT_NE(newBytes, oldBytes);
    ASSERT_FALSE(newBytes.empty());

    int keptOld = 0;
    int failuresKeptOld = 0;
    const int reached = vesk::test::forEachWriteFault(
        action, dir.path(), prepare,
        [&](const vesk::test::Fault& fault, const std::string& what, const vesk::test::ChildOutcome& out) {
            const std::string now = readFile(target);
            const bool isOld = now == oldBytes;
            ASSERT_TRUE(isOld || now == newBytes) << what << ": " << now.size() << " bytes, a mix";
            keptOld += isOld;
            for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) {
                const std::string name = e.path().filename().string();
                if (name == c.file || name == "package.rpk")
                    continue;
                // A killed writer may leave its hidden temporary file; a failing one must not.
                EXPECT_EQ(fault.kind, vesk::test::FaultKind::kill) << what << " left " << name;
                EXPECT_EQ(name[0], '.') << what << " left " << name;
            }
            if (fault.kind == vesk::test::FaultKind::fail) {
                failuresKeptOld += isOld;
                if (c.reports)
                    EXPECT_EQ(out.status, isOld ? 1 : 0) << what;
                else
                    EXPECT_EQ(out.status, 0) << what;
            }
        });
    // The faults did bite: some runs were stopped in the middle of writing the file.
    EXPECT_GT(reached, 4);
    EXPECT_GT(keptOld, 1);
    EXPECT_GT(failuresKeptOld, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, FileWriteFault,
                         testing::Values(WriterCase{"config", "config", false}, WriterCase{"flag", "flag", false},
                                         WriterCase{"record", "record.dat", true},
                                         WriterCase{"member", "member.bin", true}),
                         [](const testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.action); });

} // namespace
} // namespace trenzel
