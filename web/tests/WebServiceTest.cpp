// The web service over real HTTP on loopback, spoken to by the game's own client: the host list,
// uploads, their replay and ranking, downloads, the update files, and hostile requests that must
// be refused with a 4xx and change nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include "vesk/HTTPRequest.h"
#include "vesk/tests/TempDir.h"
#include "web/HttpServer.h"
#include "web/tests/HonestRecord.h"
#include "web/tests/RecordBytes.h"

namespace trenzel::web {
namespace {

using namespace webtest;

// Waits (at most two minutes) until the condition holds; false if it never did.
template <class Condition>
bool eventually(Condition condition)
{
    for (int i = 0; i < 1200; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

class WebServiceTest : public testing::Test {
protected:
    WebServiceTest() : store_(dir_ / "ranking.sqlite"), servers_(std::chrono::minutes(5))
    {
        std::filesystem::create_directory(dir_ / "updates");
    }

    // The real verifier, four at a time. The game's client waits 30 s for an answer; a debug
    // build's replay of the pilot's stage takes some seconds, so uploads wait 25 s before an
    // answer of "pending".
    static UploadOptions verifying()
    {
        UploadOptions o;
        o.verifier.program = verifierProgram();
        o.verifier.workers = 4;
        o.verifier.budget = std::chrono::seconds(300);
        o.maxFrames = 40000;
        o.answerWait = std::chrono::seconds(25);
        o.perClient = 16; // every upload here comes from 127.0.0.1
        return o;
    }
    void serve(const UploadOptions& upload = verifying())
    {
        service_ = std::make_unique<WebService>(store_, servers_, UpdateDirectory(dir_ / "updates"), upload);
        HttpOptions options;
        options.port = 0;
        options.maxBody = 64 * 1024;
        options.threads = 2;
        server_ = std::make_unique<HttpServer>(*service_, options);
        server_->start();
        host_ = "127.0.0.1:" + std::to_string(server_->port());
    }
    // A verifier that never answers.
    std::string stallingVerifier()
    {
        const std::string path = dir_ / "stall.sh";
        vesk::test::writeFile(path, "#!/bin/sh\nexec sleep 600\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    struct Answer {
        bool ok;
        int status;
        std::string body;
    };
    Answer get(const std::string& path)
    {
        vesk::HTTPRequest r;
        const bool ok = vesk::get(host_, path, r);
        return {ok, r.status(), r.bodyText()};
    }
    // The answer's text: the body of a 200, the reason of a refusal.
    Answer upload(const std::string& bytes, const std::string& fileName = "1734500000.dat",
                  const std::string& field = "data")
    {
        const std::string path = dir_ / ("upload" + std::to_string(uploads_++) + ".dat");
        vesk::test::writeFile(path, bytes);
        vesk::HTTPRequest r;
        const bool ok = vesk::postFile(host_, "/trenzel/r/record/", r, field, fileName, path);
        return {ok, r.status(), ok ? r.bodyText() : r.refusal()};
    }
    // Each on its own connection at once, so that their replays run side by side.
    std::vector<Answer> uploadAll(const std::vector<std::string>& records)
    {
        std::vector<std::string> paths;
        for (const std::string& bytes : records) {
            paths.push_back(dir_ / ("upload" + std::to_string(uploads_++) + ".dat"));
            vesk::test::writeFile(paths.back(), bytes);
        }
        std::vector<std::future<Answer>> pending;
        for (const std::string& path : paths)
            pending.push_back(std::async(std::launch::async, [this, path] {
                vesk::HTTPRequest r;
                const bool ok = vesk::postFile(host_, "/trenzel/r/record/", r, "data", "1.dat", path);
                return Answer{ok, r.status(), ok ? r.bodyText() : r.refusal()};
            }));
        std::vector<Answer> out;
        for (std::future<Answer>& f : pending)
            out.push_back(f.get());
        return out;
    }

    std::string list(int mode, int stage)
    {
        return get("/trenzel/r/record/?cmd=list&version=104&mode=" + std::to_string(mode) +
                   "&stage=" + std::to_string(stage))
            .body;
    }
    // The answer names the rank it took; or, when its replay outlasted the answer's wait (a
    // slow, sanitized build's replay can), it said "pending" and the record of that file is
    // listed (mode 0, stage 1) once its replay is over. The wait only bounds a verifier that
    // never ends.
    void expectRanked(const std::string& body, const std::string& file, const std::string& rank)
    {
        if (body.find("pending:") == std::string::npos) {
            EXPECT_NE(body.find(rank), std::string::npos) << body;
            return;
        }
        for (int i = 0; i < 6000 && list(0, 1).find(", " + file + "\n") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_NE(list(0, 1).find(", " + file + "\n"), std::string::npos) << file << " never listed";
    }
    // Sends the bytes as they are and returns the status line's code (0 for none).
    int raw(const std::string& bytes)
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(server_->port());
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(s);
            return 0;
        }
        ::send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::shutdown(s, SHUT_WR);
        std::string in;
        char buf[512];
        ssize_t n;
        while ((n = ::recv(s, buf, sizeof buf, 0)) > 0)
            in.append(buf, static_cast<std::size_t>(n));
        ::close(s);
        return in.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(in.c_str() + 9) : 0;
    }

    vesk::test::TempDir dir_;
    RankingStore store_;
    ServerList servers_;
    std::unique_ptr<WebService> service_;
    std::unique_ptr<HttpServer> server_;
    std::string host_;
    int uploads_ = 0;
};

// A list line as the service writes it for a record.
std::string line(const std::string& record, const std::string& name, const std::string& file)
{
    const std::string raw = inflateRecord(record);
    return "1, " + std::to_string(getInt(raw, 16)) + ", " + name + ", " + std::to_string(getInt(raw, 24)) + ", " +
           std::to_string(getInt(raw, wordCountAt(raw))) + ", " + file + "\n";
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(WebServiceTest, HostsRegisterFromTheirConnectionAndLeave)
{
    serve();
    EXPECT_TRUE(get("/trenzel/r/server/?cmd=add&port=10040&name=alice%20b").ok);
    const Answer listed = get("/trenzel/r/server/");
    ASSERT_TRUE(listed.ok);
    EXPECT_EQ(listed.body, "'127.0.0.1', 10040, 'alice b'\n");
    char address[32], name[32];
    int port = 0;
    ASSERT_EQ(std::sscanf(listed.body.c_str(), "'%31[^']', %d, '%31[^']'", address, &port, name), 3)
        << "the joiner's format reads the line";
    EXPECT_TRUE(get("/trenzel/r/server/?cmd=del").ok);
    EXPECT_EQ(get("/trenzel/r/server/").body, "");
}

// Honest records of real games, ranked by the score their replay bears out: the pilot's stage,
// another game (one word changed, and the score its replay gives), and the pilot's game again
// under another name, which ranks after the first among equals.
TEST_F(WebServiceTest, HonestUploadsAreRankedByScoreAndComeBackByteForByte)
{
    serve();
    const std::string pilot = pilotRecord();
    const std::string changed = withWordChanged(pilot, 1000, 0x0001);
    const long changedScore = replayedScore(changed);
    ASSERT_NE(changedScore, scoreOf(pilot)) << "the changed word must change the game";
    const std::string other = withScore(changed, static_cast<std::int32_t>(changedScore));
    const std::string twin = withName(pilot, "bo b");
    const bool pilotBetter = scoreOf(pilot) > changedScore;

    const Answer first = upload(pilot);
    ASSERT_TRUE(first.ok) << first.status << " " << first.body;
    expectRanked(first.body, "1.dat", "accepted: light stage 1, rank 1 of 1");
    const Answer second = upload(other);
    ASSERT_TRUE(second.ok) << second.body;
    expectRanked(second.body, "2.dat", pilotBetter ? "rank 2 of 2" : "rank 1 of 2");
    const Answer third = upload(twin);
    ASSERT_TRUE(third.ok) << third.body;
    expectRanked(third.body, "3.dat", pilotBetter ? "rank 2 of 3" : "rank 3 of 3");

    // The lines the game's dialog reads: option, score, name, fps, frames, file.
    const std::string pilots = line(pilot, "pilot", "1.dat") + line(twin, "bo b", "3.dat");
    EXPECT_EQ(list(0, 1), pilotBetter ? pilots + line(other, "pilot", "2.dat") : line(other, "pilot", "2.dat") + pilots);
    EXPECT_EQ(list(0, 0), "");
    EXPECT_EQ(get("/trenzel/r/record/?cmd=list&version=105&mode=0&stage=1").body, "");

    const Answer back = get("/trenzel/r/record/?cmd=get&version=104&mode=0&stage=1&file=2.dat");
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.body, other);
    // A file is found only under its own mode and stage.
    EXPECT_EQ(get("/trenzel/r/record/?cmd=get&version=104&mode=0&stage=2&file=2.dat").status, 404);
    EXPECT_EQ(get("/trenzel/r/record/?cmd=get&version=104&mode=0&stage=1&file=99.dat").status, 404);
}

// The path is sent exactly as written, escapes included.
struct Hostile {
    const char* what;
    std::string path;
};

// WebServiceTest already derives from testing::Test, so the parameter comes through
// WithParamInterface. TestWithParam would bring in a second Test base.
class HostileRequest : public WebServiceTest, public testing::WithParamInterface<Hostile> {};

TEST_P(HostileRequest, IsRefusedAndChangesNothing)
{
    serve();
    StoredRecord stored;
    stored.mode = stored.stage = 1;
    stored.score = 10;
    stored.name = "ann";
    stored.bytes = record(1, 1, 10);
    store_.add(stored);
    ASSERT_TRUE(get("/trenzel/r/server/?cmd=add&port=10040&name=host").ok);
    const std::string ranking = list(1, 1);
    const std::string hosts = get("/trenzel/r/server/").body;

    const Answer a = get(GetParam().path);
    EXPECT_FALSE(a.ok);
    EXPECT_GE(a.status, 400);
    EXPECT_LT(a.status, 500);
    EXPECT_EQ(list(1, 1), ranking);
    EXPECT_EQ(get("/trenzel/r/server/").body, hosts);
    EXPECT_EQ(store_.count(), 1);
}

// The add cases that test a name carry a valid port, so the name alone must cause the refusal. In
// the line feed case the name decodes to two lines, the second shaped like a host entry. In the
// NUL case for files the part before the NUL is 1.dat, the very record stored above, so a
// comparison that stopped there would find it.
INSTANTIATE_TEST_SUITE_P(
    Web, HostileRequest,
    testing::Values(
        Hostile{"quote", "/trenzel/r/server/?cmd=add&port=1&name=it%27s"},
        Hostile{"double quote", "/trenzel/r/server/?cmd=add&port=1&name=%22x%22"},
        Hostile{"comma", "/trenzel/r/server/?cmd=add&port=1&name=a%2Cb"},
        Hostile{"slash", "/trenzel/r/server/?cmd=add&port=1&name=a%2Fb"},
        Hostile{"dots", "/trenzel/r/server/?cmd=add&port=1&name=..%2F.."},
        Hostile{"sql", "/trenzel/r/server/?cmd=add&port=1&name=x%27%3B%20DROP%20TABLE%20records%3B--"},
        Hostile{"line feed", "/trenzel/r/server/?cmd=add&port=1&name=a%0A%27evil%27%2C%201%2C%20%27x%27"},
        Hostile{"nul", "/trenzel/r/server/?cmd=add&port=1&name=a%00b"},
        Hostile{"no port", "/trenzel/r/server/?cmd=add&name=a"},
        Hostile{"port 0", "/trenzel/r/server/?cmd=add&port=0&name=a"},
        Hostile{"port text", "/trenzel/r/server/?cmd=add&port=1e3&name=a"},
        Hostile{"bad escape", "/trenzel/r/server/?cmd=add&port=1&name=%zz"},
        Hostile{"unknown command", "/trenzel/r/server/?cmd=drop"},
        Hostile{"file with dots", "/trenzel/r/record/?cmd=get&version=104&mode=1&stage=1&file=..%2F..%2Fetc%2Fpasswd"},
        Hostile{"file with slash", "/trenzel/r/record/?cmd=get&version=104&mode=1&stage=1&file=%2Fetc%2Fpasswd"},
        Hostile{"file with quote", "/trenzel/r/record/?cmd=get&version=104&mode=1&stage=1&file=1.dat%27%20OR%20%271"},
        Hostile{"file with sql", "/trenzel/r/record/?cmd=get&version=104&mode=1&stage=1&file=1%20OR%201%3D1"},
        Hostile{"file with nul", "/trenzel/r/record/?cmd=get&version=104&mode=1&stage=1&file=1.dat%00x"},
        Hostile{"file missing", "/trenzel/r/record/?cmd=get&version=104&mode=1&stage=1"},
        Hostile{"mode 5", "/trenzel/r/record/?cmd=list&version=104&mode=5&stage=1"},
        Hostile{"stage sql", "/trenzel/r/record/?cmd=list&version=104&mode=1&stage=1%20OR%201%3D1"},
        Hostile{"no stage", "/trenzel/r/record/?cmd=list&version=104&mode=1"},
        Hostile{"update dots", "/trenzel/r/update/..%2Franking.sqlite"},
        Hostile{"update slash", "/trenzel/r/update/../ranking.sqlite"},
        Hostile{"update hidden", "/trenzel/r/update/.versions"},
        Hostile{"unknown path", "/trenzel/r/other/"}),
    [](const testing::TestParamInfo<Hostile>& info) {
        std::string n;
        for (const char c : std::string(info.param.what))
            n.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
        return n;
    });

TEST_F(WebServiceTest, RefusedUploadsSayWhyAndStoreNothing)
{
    serve();
    struct Case {
        const char* what;
        std::string bytes;
        std::string fileName;
        std::string field;
        int status;
        std::string reason;
        bool replays = false; // reaches a replay: uploaded side by side with the others that do
    };
    const std::string pilot = pilotRecord();
    const std::int32_t score = scoreOf(pilot);
    const std::string changed = withWordChanged(pilot, 1000, 0x0001);
    const std::string good = record(1, 1, 10);
    const Case cases[] = {
        // The replay tells these from the pilot's game.
        {"the score raised", withScore(pilot, score + 1), "a.dat", "data", 400,
         "rejected: its replay scores " + std::to_string(score) + ", not " + std::to_string(score + 1) + "\n", true},
        {"one word changed", changed, "a.dat", "data", 400,
         "rejected: its replay scores " + std::to_string(replayedScore(changed)) + ", not " + std::to_string(score) +
             "\n",
         true},
        {"cut short", cutTo(pilot, 3000), "a.dat", "data", 400,
         "rejected: the game does not end: the record stops at frame 3000\n", true},
        {"a made-up record", good, "a.dat", "data", 400,
         "rejected: the game does not end: the record stops at frame 120\n", true},
        // These never reach a replay.
        {"not a record", "just some text", "a.dat", "data", 400, "rejected: not a replay record\n"},
        {"a record of another version", gzip(rawRecord(1, 1, 10, {{"ann", 5}}, 103)), "a.dat", "data", 400, ""},
        {"a name with a comma", record(1, 1, 10, "a,b"), "a.dat", "data", 400, ""},
        {"a quote in the file name", good, "a'.dat", "data", 400, "rejected: file name\n"},
        {"a path as the file name", good, "../../a.dat", "data", 400, ""},
        {"another field", good, "a.dat", "file", 400, ""},
        {"too large", good + std::string(64 * 1024, 'x'), "a.dat", "data", 413, "rejected: too large\n"},
        {"empty", "", "a.dat", "data", 400, ""},
    };
    std::vector<std::string> replayed;
    for (const Case& c : cases)
        if (c.replays)
            replayed.push_back(c.bytes);
    const std::vector<Answer> answers = uploadAll(replayed);
    std::size_t next = 0;
    for (const Case& c : cases) {
        const Answer a = c.replays ? answers[next++] : upload(c.bytes, c.fileName, c.field);
        EXPECT_FALSE(a.ok) << c.what;
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
        if (!c.reason.empty()) {
            EXPECT_EQ(a.body, c.reason) << c.what;
        } else {
            EXPECT_EQ(a.body.rfind("rejected: ", 0), 0u) << c.what << ": " << a.body;
        }
    }
    EXPECT_EQ(store_.count(), 0);
    EXPECT_EQ(list(1, 1), "");
    EXPECT_EQ(list(0, 1), "");
}

// A record longer than the bound is refused before any replay; one at the bound is replayed.
TEST_F(WebServiceTest, ARecordPastTheLengthBoundIsRefusedUnplayed)
{
    UploadOptions o = verifying();
    o.maxFrames = 1000;
    o.verifier.program = stallingVerifier();
    o.verifier.budget = std::chrono::milliseconds(300);
    serve(o);
    const Answer longer = upload(record(0, 1, 10, "ann", 1001));
    EXPECT_EQ(longer.status, 413);
    EXPECT_EQ(longer.body, "rejected: longer than 1000 frames\n");
    const Answer atTheBound = upload(record(0, 1, 10, "ann", 1000));
    EXPECT_EQ(atTheBound.status, 400);
    EXPECT_EQ(atTheBound.body, "rejected: its replay takes longer than the 0.3 s allowed\n") << "it was replayed";
    EXPECT_EQ(store_.count(), 0);
}

// A replay that outlasts its budget is killed and refused; workers and the queue are bounded, and
// an upload that finds them full is answered at once.
TEST_F(WebServiceTest, SlowReplaysAreBoundedInTimeAndNumber)
{
    UploadOptions o = verifying();
    o.verifier.program = stallingVerifier();
    o.verifier.workers = 1;
    o.verifier.queue = 1;
    o.verifier.budget = std::chrono::milliseconds(1500);
    o.answerWait = std::chrono::milliseconds(0);
    serve(o);
    const std::string pilot = pilotRecord();
    const Answer running = upload(pilot);
    const Answer waiting = upload(withName(pilot, "second"));
    const Answer refused = upload(withName(pilot, "third"));
    EXPECT_EQ(running.status, 200);
    EXPECT_EQ(running.body.rfind("pending: light stage 1", 0), 0u) << running.body;
    EXPECT_EQ(waiting.status, 200);
    EXPECT_EQ(waiting.body.rfind("pending: ", 0), 0u) << waiting.body;
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.body, "busy: too many records wait for their replay; try again later\n");
    EXPECT_EQ(list(0, 1), "") << "pending records are not listed";
    // Both killed at the end of their budget, one after the other: refused, and gone.
    EXPECT_TRUE(eventually([&] { return store_.count() == 0; })) << store_.count();
    EXPECT_EQ(list(0, 1), "");

    // With the pool free again, the next upload waits its whole replay and is refused.
    o.answerWait = std::chrono::seconds(25);
    server_.reset();
    serve(o);
    const Answer slow = upload(pilot);
    EXPECT_EQ(slow.status, 400);
    EXPECT_EQ(slow.body, "rejected: its replay takes longer than the 1.5 s allowed\n");
    EXPECT_EQ(store_.count(), 0);
}

// Whatever the verifier process does besides answering, the upload is refused (or, when no
// process can start, put off) and nothing is kept.
TEST_F(WebServiceTest, AVerifierThatFailsRanksNothing)
{
    struct Case {
        const char* what;
        const char* script; // the verifier's shell script, or none: a program that is missing
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"says nonsense", "echo 'replayed frames lots'", 400, "rejected: its replay failed\n"},
        {"crashes", "kill -SEGV $$", 400, "rejected: its replay failed\n"},
        {"refuses the record", "exit 1", 400, "rejected: not a replay record\n"},
        {"claims too much", "echo 'replayed frames 10 end 5 score 99999999999'", 400, "rejected: its replay failed\n"},
        {"is missing", nullptr, 503, "unavailable: the record cannot be verified now; try again later\n"},
    };
    for (const Case& c : cases) {
        UploadOptions o = verifying();
        o.verifier.program = dir_ / "missing";
        if (c.script) {
            o.verifier.program = dir_ / "verifier.sh";
            vesk::test::writeFile(o.verifier.program, std::string("#!/bin/sh\n") + c.script + "\n");
            std::filesystem::permissions(o.verifier.program, std::filesystem::perms::owner_all);
        }
        server_.reset();
        serve(o);
        const Answer a = upload(record(0, 1, 10));
        EXPECT_EQ(a.status, c.status) << c.what;
        EXPECT_EQ(a.body, c.body) << c.what;
    }
    EXPECT_EQ(store_.count(), 0);
}

// One address has at most its share of uploads in hand; once its replay is over it may upload again.
TEST_F(WebServiceTest, OneClientHasAtMostItsShareOfTheReplays)
{
    UploadOptions o = verifying();
    o.verifier.program = stallingVerifier();
    o.verifier.budget = std::chrono::milliseconds(1500);
    o.perClient = 1;
    o.answerWait = std::chrono::milliseconds(0);
    serve(o);
    const std::string pilot = pilotRecord();
    const Answer first = upload(pilot);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body.rfind("pending: ", 0), 0u) << first.body;
    const Answer second = upload(withName(pilot, "again"));
    EXPECT_EQ(second.status, 429);
    EXPECT_EQ(second.body, "busy: your earlier uploads are still being replayed; try again later\n");
    EXPECT_TRUE(eventually([&] { return store_.count() == 0; })) << "the first is refused at the end of its time";
    const Answer third = upload(withName(pilot, "again"));
    EXPECT_EQ(third.status, 200);
    EXPECT_EQ(third.body.rfind("pending: ", 0), 0u) << third.body;
}

// An upload whose replay outlasts the answer's wait is answered "pending", stored, and neither
// listed nor served until the replay bears it out; a pending cheat is dropped.
TEST_F(WebServiceTest, APendingUploadIsListedOnlyOnceVerified)
{
    UploadOptions o = verifying();
    o.answerWait = std::chrono::milliseconds(0);
    serve(o);
    const std::string pilot = pilotRecord();
    const Answer honest = upload(pilot);
    ASSERT_EQ(honest.status, 200);
    EXPECT_EQ(honest.body.rfind("pending: light stage 1, its replay is still running\n", 0), 0u) << honest.body;
    EXPECT_TRUE(has(honest.body, "\nfile: 1.dat\n")) << honest.body;
    const Answer cheat = upload(withScore(pilot, scoreOf(pilot) * 2));
    ASSERT_EQ(cheat.status, 200);
    EXPECT_TRUE(has(cheat.body, "\nfile: 2.dat\n")) << cheat.body;
    EXPECT_EQ(list(0, 1), "");
    EXPECT_EQ(get("/trenzel/r/record/?cmd=get&version=104&mode=0&stage=1&file=1.dat").status, 404);
    EXPECT_EQ(store_.count(), 2);

    EXPECT_TRUE(eventually([&] { return store_.count() == 1 && list(0, 1) != ""; }));
    EXPECT_EQ(list(0, 1), line(pilot, "pilot", "1.dat"));
    EXPECT_EQ(get("/trenzel/r/record/?cmd=get&version=104&mode=0&stage=1&file=1.dat").body, pilot);
}

// Records left pending when the service stopped (or stored before uploads were replayed) are
// replayed when it starts again.
TEST_F(WebServiceTest, PendingRecordsOfAnEarlierRunAreVerifiedAtStart)
{
    const std::string pilot = pilotRecord();
    StoredRecord honest;
    honest.stage = 1;
    honest.option = 1;
    honest.score = scoreOf(pilot);
    honest.name = "pilot";
    honest.frames = wordsOf(pilot);
    honest.bytes = pilot;
    StoredRecord raised = honest;
    raised.score += 100;
    raised.bytes = withScore(pilot, raised.score);
    StoredRecord madeUp = honest;
    madeUp.score = 5000;
    madeUp.bytes = record(0, 1, 5000);
    store_.addPending(raised);
    store_.addPending(honest);
    store_.addPending(madeUp);
    serve();
    EXPECT_TRUE(eventually([&] { return store_.count() == 1 && list(0, 1) != ""; }));
    EXPECT_EQ(list(0, 1), "1, " + std::to_string(honest.score) + ", pilot, 0, " + std::to_string(honest.frames) +
                              ", 2.dat\n");
}

// A database of the service from before uploads were replayed: its records are pending when it
// is opened, and replayed when the service starts; only the honest one stays.
TEST(RankingMigration, RecordsOfAnOlderDatabaseAreReplayedAtStart)
{
    vesk::test::TempDir dir;
    const std::string path = dir / "old.sqlite";
    const std::string pilot = pilotRecord();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE records (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                               " mode INTEGER NOT NULL, stage INTEGER NOT NULL, option INTEGER NOT NULL,"
                               " score INTEGER NOT NULL, name TEXT NOT NULL, avgfps INTEGER NOT NULL,"
                               " frames INTEGER NOT NULL, data BLOB NOT NULL)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        for (const std::string& bytes : {record(0, 1, 90000, "liar"), pilot}) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db,
                               "INSERT INTO records (mode, stage, option, score, name, avgfps, frames, data)"
                               " VALUES (0, 1, 1, ?1, 'old', 60, 100, ?2)",
                               -1, &s, nullptr);
            sqlite3_bind_int(s, 1, scoreOf(bytes));
            sqlite3_bind_blob(s, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
    }
    RankingStore store(path);
    EXPECT_EQ(store.count(), 2);
    EXPECT_TRUE(store.list(0, 1).empty()) << "not ranked before its replay";
    ServerList servers(std::chrono::minutes(5));
    UploadOptions o;
    o.verifier.program = verifierProgram();
    WebService service(store, servers, UpdateDirectory(""), o);
    EXPECT_TRUE(eventually([&] { return store.count() == 1 && store.list(0, 1).size() == 1; }));
    const std::vector<RankingEntry> ranked = store.list(0, 1);
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_EQ(ranked[0].fileName, "2.dat");
    EXPECT_EQ(ranked[0].score, scoreOf(pilot));
    EXPECT_EQ(store.get(0, 1, "2.dat"), pilot);
}

TEST_F(WebServiceTest, WithoutAVerifierNoUploadIsTaken)
{
    serve(UploadOptions{});
    const Answer a = upload(pilotRecord());
    EXPECT_EQ(a.status, 503);
    EXPECT_EQ(a.body, "unavailable: the ranking takes no uploads now\n");
    EXPECT_EQ(store_.count(), 0);
}

TEST_F(WebServiceTest, MalformedHttpIsAnswered400)
{
    serve();
    EXPECT_EQ(raw("NOT HTTP AT ALL\r\n\r\n"), 400);
    EXPECT_EQ(raw("GET /trenzel/r/server/ HTTP/1.1\r\nHost: x\r\nContent-Length: banana\r\n\r\n"), 400);
    EXPECT_EQ(raw("GET /trenzel/r/server/ HTTP/1.1\r\nHost: x\r\n" + std::string(9000, 'a') + ": b\r\n\r\n"), 400);
    EXPECT_EQ(raw("POST /trenzel/r/record/ HTTP/1.1\r\nHost: x\r\nContent-Length: 999999999\r\n\r\n"), 413);
    EXPECT_EQ(raw("DELETE /trenzel/r/record/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"), 405);
    // The server keeps serving.
    EXPECT_TRUE(get("/trenzel/r/server/").ok);
}

TEST_F(WebServiceTest, UpdatesComeFromTheirDirectory)
{
    serve();
    EXPECT_EQ(get("/trenzel/r/update/").status, 404) << "no list yet";
    vesk::test::writeFile(dir_ / "updates/versions", "111, update-111.rpk 00ff\n");
    vesk::test::writeFile(dir_ / "updates/update-111.rpk", std::string("RPK\0\x01\x02", 6));
    vesk::test::writeFile(dir_ / "secret.txt", "not for anyone");
    std::filesystem::create_directory(dir_ / "updates/sub");

    EXPECT_EQ(get("/trenzel/r/update/").body, "111, update-111.rpk 00ff\n");
    EXPECT_EQ(get("/trenzel/r/update/update-111.rpk").body, std::string("RPK\0\x01\x02", 6));
    EXPECT_EQ(get("/trenzel/r/update/update-112.rpk").status, 404);
    EXPECT_EQ(get("/trenzel/r/update/sub").status, 404);
    EXPECT_EQ(get("/trenzel/r/update/..%2Fsecret.txt").status, 400);
    EXPECT_EQ(get("/trenzel/r/update/sub/../../secret.txt").status, 400);
}

} // namespace
} // namespace trenzel::web
