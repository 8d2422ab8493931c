// The update procedure against a loopback web server, in a temporary installation directory,
// with the questions, boxes, process list and game start observed through a stand-in system.
#include "updater/Updater.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "updater/PackageSignature.h"
#include "vesk/HTTPRequest.h"
#include "vesk/tests/LoopbackServer.h"
#include "vesk/tests/RPKFixtures.h"
#include "vesk/tests/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace vesk::test;
using trenzel::Updater;

// The log entries below are built as call, caption, colon and text, so these prefixes pin the
// caption as well as the message.
const std::string kAsk = "ask update: ";
const std::string kUpToDate = "box update: 既に最新の状態です。";
const std::string kComplete = "box update: アップデート完了。";
const std::string kFailure = std::string("box error: ") + Updater::failureText;

// Calls of different kinds share one log in the order they happen, so a test can compare their
// positions; printed text goes to console alone. Downloads are real HTTP requests to host, while
// sleeping and starting programs are only recorded.
struct FakeSystem : trenzel::IUpdaterSystem {
    std::string host;
    std::map<std::string, int> busy; // a name answers "running" this many more times
    std::vector<bool> answers;       // the user's answers in order; No once they run out
    std::vector<std::string> log;
    std::string console;
    // Runs inside print, after the text was added to console, which lets a test look at the disk
    // in the middle of an update.
    std::function<void(const std::string&)> onPrint;

    bool isRunningHere(const std::string& name) override
    {
        log.push_back("running? " + name);
        // A name that was never set gets the count 0 from operator[], so it counts as not running.
        if (busy[name] > 0) {
            --busy[name];
            return true;
        }
        return false;
    }
    void sleepMilliseconds(std::uint32_t ms) override { log.push_back("sleep " + std::to_string(ms)); }
    bool get(const std::string& path, vesk::HTTPRequest& request) override
    {
        log.push_back("get " + path);
        // Bounded waits let a stalled request fail the test instead of hanging it.
        request.setTimeouts(std::chrono::seconds(5), std::chrono::seconds(5));
        return vesk::get(host, path, request);
    }
    bool askYesNo(const std::string& text, const std::string& caption) override
    {
        log.push_back("ask " + caption + ": " + text);
        // front() on an empty vector is undefined, so running out of answers has to be handled
        // first.
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.erase(answers.begin());
        return yes;
    }
    void messageBox(const std::string& text, const std::string& caption, vesk::MessageKind kind) override
    {
        log.push_back("box " + caption + ": " + text);
        // Checks both directions: an information box must be captioned "update", and a box of
        // another kind must not be.
        EXPECT_EQ(kind == vesk::MessageKind::Information, caption == "update");
    }
    bool startProgram(const std::string& path) override
    {
        log.push_back("start " + path);
        return true;
    }
    void print(const std::string& text) override
    {
        console += text;
        if (onPrint)
            onPrint(text);
    }

    // Matches by prefix and keeps log order, so "ask" finds each question whatever its text. saw()
    // uses the same rule: saw("box") is true after a box of either kind.
    std::vector<std::string> starting(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& entry : log)
            if (entry.compare(0, prefix.size(), prefix) == 0)
                out.push_back(entry);
        return out;
    }
    bool saw(const std::string& entry) const { return !starting(entry).empty(); }
};

// Members are written in the order given, directly after the header, so a test decides which one
// is unpacked first.
std::string package(const std::vector<std::pair<std::string, std::string>>& members)
{
    std::string bytes = header();
    for (const auto& m : members)
        bytes += entry(m.first, m.second);
    return bytes;
}

class UpdaterTest : public testing::Test {
protected:
    // One key pair serves the whole suite, because gtest builds a new fixture object for each
    // test; that is why both keys are static.
    static void SetUpTestSuite() { ASSERT_TRUE(trenzel::makeKeyPair(publicKey_, secretKey_)); }

    void SetUp() override
    {
        // The installation directory sits one level below the temporary root, so a file that
        // escapes through ".." lands in root_, where a test can look for it.
        fs::create_directory(root_ / "install");
        system_.host = server_.host();
    }

    std::string sign(const std::string& bytes) const
    {
        return trenzel::signPackage(secretKey_, bytes.data(), bytes.size());
    }
    // The server's handler reads pages_ under the same lock. Setting a path again replaces its
    // response.
    void page(const std::string& path, const Response& response)
    {
        std::lock_guard<std::mutex> hold(lock_);
        pages_[path] = response;
    }
    void list(const std::string& text) { page("/trenzel/r/update/", ok(text)); }
    // A list line for the package, and the package served under its name.
    std::string offer(int version, const std::string& name, const std::string& bytes)
    {
        // Publishes only the package. The returned line, for example "111, p111 " followed by the
        // signature and a newline, reaches the updater only once it is passed to list().
        page("/trenzel/r/update/" + name, ok(bytes));
        return std::to_string(version) + ", " + name + " " + sign(bytes) + "\n";
    }

    int run()
    {
        Updater updater(system_, publicKey_, dir());
        const int status = updater.run();
        // The updater is gone when run() returns, so the version it reached is kept here for the
        // test to check.
        current_ = updater.current();
        return status;
    }

    // The trailing slash must stay: callers and the expected "start" entries append a file name
    // directly.
    std::string dir() const { return root_ / "install/"; }
    std::string installed(const std::string& name) const { return readFile(dir() + name); }
    // Lists directories as well as files, relative to the installation and with forward slashes.
    // Iteration order is unspecified, so the names are sorted before tests compare them.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir()))
            names.push_back(fs::relative(e.path(), dir()).generic_string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string publicKey_;
    static std::string secretKey_;
    TempDir root_;
    std::mutex lock_;
    std::map<std::string, Response> pages_;
    // Declared after lock_ and pages_ because its handler uses both: members are built in this
    // order and destroyed in reverse, so the two outlive the server. A path without a page gets a
    // 404.
    LoopbackServer server_{[this](const std::string& request) {
        std::lock_guard<std::mutex> hold(lock_);
        const auto it = pages_.find(pathOf(request));
        return it == pages_.end() ? notFound() : it->second;
    }};
    FakeSystem system_;
    int current_ = 0;
};

std::string UpdaterTest::publicKey_;
std::string UpdaterTest::secretKey_;

// The updater's own version is 110, so 108 and 110 itself are passed over and only 111, shown as
// 1.11, is offered. With no answer prepared the question gets a No, and the paths the server saw
// prove that no package was downloaded.
TEST_F(UpdaterTest, OffersOnlyVersionsNewerThanItsOwn)
{
    list(offer(108, "p108", package({{"a", "8"}})) + offer(110, "p110", package({{"a", "10"}})) +
         offer(111, "p111", package({{"a", "11"}})));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(system_.console, "version 1.11 found\n");
    EXPECT_EQ(system_.starting("ask"), std::vector<std::string>{kAsk + "version 1.11 へのアップデートを行いますか？"});
    EXPECT_EQ(system_.starting("box"), std::vector<std::string>{});
    EXPECT_EQ(system_.log.back(), "start " + dir() + "trenzel");
    EXPECT_EQ(server_.paths(), std::vector<std::string>{"/trenzel/r/update/"});
}

// A list that arrives but holds nothing new gives the up-to-date box, unlike a list that cannot be
// fetched, which gives no box. The game starts in both cases.
TEST_F(UpdaterTest, AnEmptyListSaysUpToDateAndStartsTheGame)
{
    list("");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(system_.starting("box"), std::vector<std::string>{kUpToDate});
    EXPECT_FALSE(system_.saw("ask"));
    EXPECT_EQ(system_.log.back(), "start " + dir() + "trenzel");
}

TEST_F(UpdaterTest, AnUnreachableListStartsTheGameWithoutAWord)
{
    EXPECT_EQ(run(), 0); // no list page: 404
    EXPECT_FALSE(system_.saw("box"));
    EXPECT_FALSE(system_.saw("ask"));
    EXPECT_EQ(system_.log.back(), "start " + dir() + "trenzel");
}

TEST_F(UpdaterTest, AcceptingOneAndDecliningTheNextAppliesOnlyTheFirst)
{
    list(offer(111, "p111.rpk", package({{"a.txt", "one"}})) + offer(112, "p112.rpk", package({{"b.txt", "two"}})) +
         offer(113, "p113.rpk", package({{"c.txt", "three"}})));
    system_.answers = {true, false};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(current_, 111);
    // All newer versions are announced before the first download starts, including 1.13, which is
    // never offered.
    EXPECT_EQ(system_.console, "version 1.11 found\nversion 1.12 found\nversion 1.13 found\n"
                               "downloading: p111.rpk\nextracting: p111.rpk\n  a.txt\nversion 1.11 complete\n\n");
    EXPECT_EQ(system_.starting("ask").size(), 2u); // 1.13 is not offered after a No
    // Not even the completion box appears when a later version was declined, although 1.11 was
    // installed.
    EXPECT_FALSE(system_.saw("box"));
    EXPECT_EQ(files(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(system_.log.back(), "start " + dir() + "trenzel");
}

TEST_F(UpdaterTest, AcceptingEveryVersionAppliesThemInOrderAndSaysSo)
{
    // Both packages carry a.txt, so its final text shows which was applied last; d/keep is only in
    // the first and must survive the second.
    list(offer(111, "p111", package({{"a.txt", "one"}, {"d/keep", "k"}})) +
         offer(112, "p112", package({{"a.txt", "two"}})));
    system_.answers = {true, true};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(current_, 112);
    EXPECT_EQ(installed("a.txt"), "two");
    EXPECT_EQ(installed("d/keep"), "k");
    // One box for the whole run, not one for each package.
    EXPECT_EQ(system_.starting("box"), std::vector<std::string>{kComplete});
    EXPECT_EQ(files(), (std::vector<std::string>{"a.txt", "d", "d/keep"}));
}

TEST_F(UpdaterTest, WaitsWhileTheGameOrTheSettingsProgramRuns)
{
    list("");
    // Two positive answers for one program and one for the other make 2 + 1 = 3 waits of 100 ms.
    system_.busy = {{"trenzel", 2}, {"trenzel_config", 1}};
    run();
    const auto& log = system_.log;
    EXPECT_EQ(system_.starting("sleep"), std::vector<std::string>(3, "sleep 100"));
    // base() of the reverse iterator points just past the last sleep. Requiring it to lie before
    // the first fetch means at least one more process check came between them.
    const auto lastSleep = std::find(log.rbegin(), log.rend(), "sleep 100").base();
    const auto firstGet = std::find(log.begin(), log.end(), "get /trenzel/r/update/");
    EXPECT_LT(lastSleep - log.begin(), firstGet - log.begin());
    EXPECT_EQ(*(firstGet - 1), "running? trenzel_config");
}

// A listed name may contain a directory. It stays in the request path but is dropped when saving:
// "old/F2.rpk" is fetched from under old/ and stored as "F2.rpk".
struct NameCase {
    std::string listed;
    std::string fetched;
    std::string saved;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.listed; }

class PackageNameTest : public UpdaterTest, public testing::WithParamInterface<NameCase> {};

TEST_P(PackageNameTest, IsFetchedByItsListedNameSavedAndDeletedAfterUnpacking)
{
    const NameCase& c = GetParam();
    const std::string bytes = package({{"data.txt", "new"}});
    const std::string line = "111, " + c.listed + " " + sign(bytes) + "\n";
    list(line);
    page(c.fetched, ok(bytes));
    system_.answers = {true};
    bool savedWhileExtracting = false;
    // The package is on disk only between download and clean-up, so it has to be compared when the
    // "extracting:" line is printed; 11 is the length of that word with its colon.
    system_.onPrint = [&](const std::string& text) {
        if (text.compare(0, 11, "extracting:") == 0)
            savedWhileExtracting = installed(c.saved) == bytes;
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(server_.paths(), (std::vector<std::string>{"/trenzel/r/update/", c.fetched}));
    EXPECT_TRUE(savedWhileExtracting);
    EXPECT_EQ(files(), std::vector<std::string>{"data.txt"}); // the package is gone
    EXPECT_EQ(system_.starting("box"), std::vector<std::string>{kComplete});
}

INSTANTIATE_TEST_SUITE_P(Names, PackageNameTest,
                         testing::Values(NameCase{"F", "/trenzel/r/update/F", "F"},
                                         NameCase{"old/F2.rpk", "/trenzel/r/update/old/F2.rpk", "F2.rpk"}));

// Members with such names are skipped one by one and the rest of the package is still installed,
// so the run succeeds. "d/../../y" would end up beside the installation directory, and the file
// list shows that not even "d" was created.
TEST_F(UpdaterTest, MemberNamesLeadingOutsideAreNotWritten)
{
    list(offer(111, "p", package({{"../x", "out"}, {"/abs-trenzel-test", "abs"}, {"C:x", "drive"},
                                  {"d/../../y", "up"}, {"fine.txt", "in"}})));
    system_.answers = {true};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(files(), std::vector<std::string>{"fine.txt"});
    EXPECT_FALSE(fs::exists(root_ / "x"));
    EXPECT_FALSE(fs::exists(root_ / "y"));
    EXPECT_FALSE(fs::exists("/abs-trenzel-test"));
    EXPECT_EQ(system_.console.find("  ../x"), std::string::npos);
}

// With no member left to write, the same skipping turns into a failure: status 1, the error box
// and no game start.
TEST_F(UpdaterTest, APackageOfOnlyHostileNamesFails)
{
    list(offer(111, "p", package({{"../x", "out"}, {"/abs-trenzel-test", "abs"}, {"C:x", "drive"}})));
    system_.answers = {true};
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(system_.starting("box"), std::vector<std::string>{kFailure});
    EXPECT_FALSE(system_.saw("start"));
    EXPECT_EQ(files(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(root_ / "x"));
}

// Each way a package can be unusable; the listed signature is that of `signedBytes`.
struct RefusedCase {
    // Also becomes the suffix of the gtest test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    std::string served;     // empty: the package is not on the server
    std::string signedBytes;
    bool signatureListed;
    // Signs with the secret key of a fresh pair, which does not match the public key given to the
    // updater.
    bool otherKey;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Must stay above refusedCases, which copies it: globals in one source file are initialised from
// top to bottom.
const std::string kGood = package({{"a.txt", "payload payload payload"}, {"b.txt", "more"}});

// A row fails for one reason at a time. "SignedButNotAnArchive" has a matching signature, so its
// refusal has to come from unpacking, while "WrongSignature" serves a good archive with the
// signature of a text one byte longer.
const RefusedCase refusedCases[] = {
    {"Truncated", kGood.substr(0, kGood.size() - 7), kGood, true, false},
    {"WrongSignature", kGood, kGood + "x", true, false},
    {"SignedWithAnotherKey", kGood, kGood, true, true},
    {"NoSignature", kGood, kGood, false, false},
    {"SignedButNotAnArchive", "not an archive", "not an archive", true, false},
    {"NotOnTheServer", "", kGood, true, false},
};

class RefusedPackageTest : public UpdaterTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPackageTest, ShowsTheFailureWritesNothingAndStartsNothing)
{
    const RefusedCase& c = GetParam();
    std::string signature = sign(c.signedBytes);
    if (c.otherKey) {
        std::string otherPublic, otherSecret;
        ASSERT_TRUE(trenzel::makeKeyPair(otherPublic, otherSecret));
        signature = trenzel::signPackage(otherSecret, c.signedBytes.data(), c.signedBytes.size());
    }
    // A good version 112 follows the bad one, and a Yes is ready for it. The single question
    // counted below shows that the first failure ends the run before 112 is offered.
    list("111, F" + (c.signatureListed ? " " + signature : std::string()) + "\n" + offer(112, "G", kGood));
    if (!c.served.empty())
        page("/trenzel/r/update/F", ok(c.served));
    system_.answers = {true, true};

    EXPECT_EQ(run(), 1);
    EXPECT_EQ(system_.starting("box"), std::vector<std::string>{kFailure});
    EXPECT_FALSE(system_.saw("start"));
    EXPECT_EQ(files(), std::vector<std::string>{});
    // The version stays at 110, since a refused package must not count as installed.
    EXPECT_EQ(current_, 110);
    EXPECT_EQ(system_.starting("ask").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Packages, RefusedPackageTest, testing::ValuesIn(refusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// A package that brings a new updater: the copy waits as "updater.tmp" and can be run.
TEST_F(UpdaterTest, ProgramsFromAPackageAreRunnable)
{
    // An updater already in place must keep its content: unpacking "updater.tmp" does not replace
    // it.
    writeFile(dir() + "updater", "old");
    list(offer(111, "p", package({{"updater.tmp", "#!/bin/sh\n"}, {"notes.txt", "n"}})));
    system_.answers = {true};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(installed("updater"), "old");
    EXPECT_EQ(installed("updater.tmp"), "#!/bin/sh\n");
    const auto exec = fs::perms::owner_exec;
    // Only one of the two files may get the owner's execute bit, so marking all unpacked files
    // executable would fail here.
    EXPECT_NE(fs::status(dir() + "updater.tmp").permissions() & exec, fs::perms::none);
    EXPECT_EQ(fs::status(dir() + "notes.txt").permissions() & exec, fs::perms::none);
}

} // namespace
