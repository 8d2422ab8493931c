// The web service over real HTTP on loopback, spoken to by the game's own client: the host list,
// uploads and their ranking, downloads, the update files, and hostile requests that must be
// refused with a 4xx and change nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "vesk/HTTPRequest.h"
#include "vesk/tests/TempDir.h"
#include "web/HttpServer.h"
#include "web/tests/RecordBytes.h"

namespace trenzel::web {
namespace {

using namespace webtest;

// Each test gets its own directory, database, host list and running server, so file numbers start
// at 1.dat and no test sees another's entries. Requests go through get and upload, which use the
// game's client, or through raw where the client could not produce the bytes.
class WebServiceTest : public testing::Test {
protected:
    WebServiceTest()
        : store_(dir_ / "ranking.sqlite"), servers_(std::chrono::minutes(5)),
          service_(store_, servers_, UpdateDirectory(dir_ / "updates"))
    {
        // The service was already built with this path in the initialiser list, before the
        // directory existed. Tests fill it later, while the server runs.
        std::filesystem::create_directory(dir_ / "updates");
        HttpOptions options;
        // Port 0 lets the system pick a free port, so parallel runs do not collide. The real
        // number can be read only after start, which is why host_ is set last.
        options.port = 0;
        // Small enough that a test can exceed the limit with one modest upload.
        options.maxBody = 64 * 1024;
        options.threads = 2;
        server_ = std::make_unique<HttpServer>(service_, options);
        server_->start();
        host_ = "127.0.0.1:" + std::to_string(server_->port());
    }

    // Holds the client's own verdict beside the status, so a test can tell a 404 from a 400 where
    // both count as failure.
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
    // The client posts from a file, so the bytes are written to disk first. The fileName argument
    // is just the name announced in the form; the local file is always upload.dat, so odd names
    // can be sent without creating them.
    Answer upload(const std::string& bytes, const std::string& fileName = "1734500000.dat",
                  const std::string& field = "data")
    {
        const std::string path = dir_ / "upload.dat";
        vesk::test::writeFile(path, bytes);
        vesk::HTTPRequest r;
        const bool ok = vesk::postFile(host_, "/trenzel/r/record/", r, field, fileName, path);
        return {ok, r.status(), r.bodyText()};
    }
    // Version 104 is the one rawRecord writes by default. Just the body is returned, so a caller
    // that cares about the status must use get.
    std::string list(int mode, int stage)
    {
        return get("/trenzel/r/record/?cmd=list&version=104&mode=" + std::to_string(mode) +
                   "&stage=" + std::to_string(stage))
            .body;
    }
    // Sends the bytes as they are and returns the status line's code (0 for none).
    int raw(const std::string& bytes)
    {
        // A plain socket allows requests that are not valid HTTP.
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
        // Reads until the server closes the connection or an error occurs, so the answer may
        // arrive in several pieces. The sending side was shut down before, which tells the server
        // that no further request follows.
        while ((n = ::recv(s, buf, sizeof buf, 0)) > 0)
            in.append(buf, static_cast<std::size_t>(n));
        ::close(s);
        // The prefix is nine characters long and atoi stops at the space after the code: "HTTP/1.1
        // 400 Bad Request" gives 400. Anything else, including no answer, gives 0.
        return in.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(in.c_str() + 9) : 0;
    }

    // The order of these members matters. The directory must exist before the store opens its file
    // in it, and the store and host list before the service that receives them. Destruction runs
    // backwards, so the server goes before the service and the data it works on.
    vesk::test::TempDir dir_;
    RankingStore store_;
    ServerList servers_;
    WebService service_;
    std::unique_ptr<HttpServer> server_;
    std::string host_;
};

TEST_F(WebServiceTest, HostsRegisterFromTheirConnectionAndLeave)
{
    // The request names no address; the one listed below can come only from the connection.
    EXPECT_TRUE(get("/trenzel/r/server/?cmd=add&port=10040&name=alice%20b").ok);
    const Answer listed = get("/trenzel/r/server/");
    ASSERT_TRUE(listed.ok);
    EXPECT_EQ(listed.body, "'127.0.0.1', 10040, 'alice b'\n");
    // 31 characters and the terminator fill each buffer, which is why the format limits both
    // fields to 31.
    char address[32], name[32];
    int port = 0;
    ASSERT_EQ(std::sscanf(listed.body.c_str(), "'%31[^']', %d, '%31[^']'", address, &port, name), 3)
        << "the joiner's format reads the line";
    // Removal needs no address or port either, as the connection identifies the entry.
    EXPECT_TRUE(get("/trenzel/r/server/?cmd=del").ok);
    EXPECT_EQ(get("/trenzel/r/server/").body, "");
}

TEST_F(WebServiceTest, UploadsAreRankedByScoreAndComeBackByteForByte)
{
    const std::string low = record(2, 3, 100, "ann");
    // The word count of 7322 comes back as the frame count in the list.
    const std::string high = record(2, 3, 900, "bo b", 7322);
    const std::string elsewhere = record(2, 4, 5000, "cy");
    const Answer first = upload(low);
    ASSERT_TRUE(first.ok) << first.status << " " << first.body;
    // The rank is counted within one mode and stage, and this record is the first there.
    EXPECT_NE(first.body.find("rank 1 of 1"), std::string::npos) << first.body;
    const Answer second = upload(high);
    ASSERT_TRUE(second.ok) << second.body;
    // 900 beats the 100 uploaded before, so the later record takes rank 1 of 2.
    EXPECT_NE(second.body.find("rank 1 of 2"), std::string::npos) << second.body;
    ASSERT_TRUE(upload(elsewhere).ok);

    // The lines the game's dialog reads: option, score, name, fps, frames, file.
    const std::string lines = list(2, 3);
    // The file number follows the order of upload, not the rank: the better record came second and
    // is 2.dat. The name sent by the client, 1734500000.dat, does not appear.
    EXPECT_EQ(lines, "1, 900, bo b, 59, 7322, 2.dat\n1, 100, ann, 59, 120, 1.dat\n");
    // The third upload has the highest score of all but stays out of the list above, since its
    // stage is 4. File numbers run on across stages, hence 3.dat.
    EXPECT_EQ(list(2, 4), "1, 5000, cy, 59, 120, 3.dat\n");
    EXPECT_EQ(list(0, 0), "");
    // The stored records have version 104, so a list for 105 is empty.
    EXPECT_EQ(get("/trenzel/r/record/?cmd=list&version=105&mode=2&stage=3").body, "");

    const Answer back = get("/trenzel/r/record/?cmd=get&version=104&mode=2&stage=3&file=2.dat");
    ASSERT_TRUE(back.ok);
    // The download must equal the compressed upload, not just hold the same record.
    EXPECT_EQ(back.body, high);
    // A file is found only under its own mode and stage.
    EXPECT_EQ(get("/trenzel/r/record/?cmd=get&version=104&mode=2&stage=4&file=2.dat").status, 404);
    EXPECT_EQ(get("/trenzel/r/record/?cmd=get&version=104&mode=2&stage=3&file=99.dat").status, 404);
}

TEST_F(WebServiceTest, EqualScoresKeepTheirUploadOrder)
{
    // All three share a score, so the file numbers alone show the order.
    for (const char* name : {"first", "second", "third"})
        ASSERT_TRUE(upload(record(0, 0, 50, name)).ok);
    EXPECT_EQ(list(0, 0), "1, 50, first, 59, 120, 1.dat\n1, 50, second, 59, 120, 2.dat\n"
                          "1, 50, third, 59, 120, 3.dat\n");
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
    // One record and one host are stored first, so that a loss or replacement would show as well
    // as an addition.
    ASSERT_TRUE(upload(record(1, 1, 10)).ok);
    ASSERT_TRUE(get("/trenzel/r/server/?cmd=add&port=10040&name=host").ok);
    const std::string ranking = list(1, 1);
    const std::string hosts = get("/trenzel/r/server/").body;

    const Answer a = get(GetParam().path);
    EXPECT_FALSE(a.ok);
    EXPECT_GE(a.status, 400);
    // A 5xx would mean that the server failed over the request instead of refusing it.
    EXPECT_LT(a.status, 500);
    EXPECT_EQ(list(1, 1), ranking);
    // Each request comes from the address of the host already listed. An accepted add would
    // therefore replace that entry, and comparing the text reveals it where a count of entries
    // would not.
    EXPECT_EQ(get("/trenzel/r/server/").body, hosts);
    // The total also covers records filed under another mode or stage, which list(1, 1) would
    // miss.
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

TEST_F(WebServiceTest, RefusedUploadsStoreNothing)
{
    // The expected status is part of each case, because an oversized body is answered differently
    // from bad content.
    struct Case {
        const char* what;
        std::string bytes;
        std::string fileName;
        std::string field;
        int status;
    };
    // A valid record, so the cases that use it can fail only by their file name, field or size.
    const std::string good = record(1, 1, 10);
    // In the oversized case the padding alone is 65536 bytes, the whole limit; the record and the
    // form around it push the body over.
    const Case cases[] = {
        {"not a record", "just some text", "a.dat", "data", 400},
        {"a record of another version", gzip(rawRecord(1, 1, 10, {{"ann", 5}}, 103)), "a.dat", "data", 400},
        {"a name with a comma", record(1, 1, 10, "a,b"), "a.dat", "data", 400},
        {"a quote in the file name", good, "a'.dat", "data", 400},
        {"a path as the file name", good, "../../a.dat", "data", 400},
        {"another field", good, "a.dat", "file", 400},
        {"too large", good + std::string(64 * 1024, 'x'), "a.dat", "data", 413},
        {"empty", "", "a.dat", "data", 400},
    };
    // All cases run against one server, and the counts after the loop cover them together.
    for (const Case& c : cases) {
        const Answer a = upload(c.bytes, c.fileName, c.field);
        EXPECT_FALSE(a.ok) << c.what;
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
    }
    EXPECT_EQ(store_.count(), 0);
    EXPECT_EQ(list(1, 1), "");
}

TEST_F(WebServiceTest, MalformedHttpIsAnswered400)
{
    EXPECT_EQ(raw("NOT HTTP AT ALL\r\n\r\n"), 400);
    // The request line is good here, and the length that is not a number must be enough for a 400.
    EXPECT_EQ(raw("GET /trenzel/r/server/ HTTP/1.1\r\nHost: x\r\nContent-Length: banana\r\n\r\n"), 400);
    // A single header name of 9000 bytes.
    EXPECT_EQ(raw("GET /trenzel/r/server/ HTTP/1.1\r\nHost: x\r\n" + std::string(9000, 'a') + ": b\r\n\r\n"), 400);
    // No body follows: the announced length alone exceeds the limit and decides the answer.
    EXPECT_EQ(raw("POST /trenzel/r/record/ HTTP/1.1\r\nHost: x\r\nContent-Length: 999999999\r\n\r\n"), 413);
    // The path is known and the method is not supported, hence 405 instead of 404.
    EXPECT_EQ(raw("DELETE /trenzel/r/record/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"), 405);
    // The server keeps serving.
    EXPECT_TRUE(get("/trenzel/r/server/").ok);
}

TEST_F(WebServiceTest, UpdatesComeFromTheirDirectory)
{
    // The directory exists but is still empty, so the request is valid and finds nothing.
    EXPECT_EQ(get("/trenzel/r/update/").status, 404) << "no list yet";
    // The file named versions is what the bare update path returns. It is written while the server
    // runs and must be served without a restart.
    vesk::test::writeFile(dir_ / "updates/versions", "111, update-111.rpk 00ff\n");
    // The explicit length keeps the bytes after the NUL, which a plain literal would lose.
    vesk::test::writeFile(dir_ / "updates/update-111.rpk", std::string("RPK\0\x01\x02", 6));
    // Lies one level above the update directory, where the last two requests point.
    vesk::test::writeFile(dir_ / "secret.txt", "not for anyone");
    std::filesystem::create_directory(dir_ / "updates/sub");

    EXPECT_EQ(get("/trenzel/r/update/").body, "111, update-111.rpk 00ff\n");
    EXPECT_EQ(get("/trenzel/r/update/update-111.rpk").body, std::string("RPK\0\x01\x02", 6));
    EXPECT_EQ(get("/trenzel/r/update/update-112.rpk").status, 404);
    // A directory is not served as a file, even though its name is acceptable.
    EXPECT_EQ(get("/trenzel/r/update/sub").status, 404);
    // A name that is not a plain file name gets 400, while a plain one that finds nothing gets
    // 404. The escaped slash is judged after decoding.
    EXPECT_EQ(get("/trenzel/r/update/..%2Fsecret.txt").status, 400);
    EXPECT_EQ(get("/trenzel/r/update/sub/../../secret.txt").status, 400);
}

} // namespace
} // namespace trenzel::web
