// The HTTP client against a loopback server, and its response rules fed piece by piece.
#include "vesk/HTTPRequest.h"
#include "vesk/HTTPRequestAsync.h"
#include "vesk/HTTPResponseParser.h"

#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "vesk/platform/Platform.h"
#include "vesk/tests/LoopbackServer.h"
#include "vesk/tests/TempDir.h"

namespace {

using namespace vesk::test;
using namespace std::chrono_literals;

// One answer from the server and what must come of it. Both parameterised tests below read the
// same rows, so a new row is checked over a real connection and byte by byte.
struct ResponseCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::string bytes;
    bool ok;
    // 0 stands for an answer from which no status could be read; HeadersCutShort still expects
    // 200, because its status line arrived whole.
    int status;
    std::string body;
};

// GoogleTest finds this overload through the argument's namespace and prints the short name
// instead of the raw response bytes.
void PrintTo(const ResponseCase& c, std::ostream* os) { *os << c.name; }

// Chunk sizes are hexadecimal: in ChunksWithExtensionAndTrailer the "4" takes "Wiki", its ";x=y"
// is skipped, and "A" takes the ten bytes "pedia, all". NoFramingReadAsChunked takes three bytes
// for its "3", so "def" never reaches the body. A missing zero chunk is no failure, as
// LengthZeroReadAsChunked shows. BinaryBody gives its lengths explicitly, 38 header bytes plus 4,
// because a plain literal would end at the null byte.
const ResponseCase responseCases[] = {
    {"NotFound", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot here!", false, 404, ""},
    {"LengthAndBody", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello",
     true, 200, "hello"},
    // The length does not stop the body: the end of the connection does.
    {"BodyLongerThanLength", "HTTP/1.1 200 OK\r\ncontent-length:2\r\n\r\nhello", true, 200, "hello"},
    {"OneChunkThenZero", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
     true, 200, "hello"},
    {"ChunksWithExtensionAndTrailer",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;x=y\r\nWiki\r\nA\r\npedia, all\r\n0\r\n"
     "Trailer: ignored\r\n\r\n",
     true, 200, "Wikipedia, all"},
    // Neither length nor chunking: the first body line is read as a hexadecimal size.
    {"NoFramingReadAsChunked", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n3\r\nabcdef\r\n", true,
     200, "abc"},
    {"LengthZeroReadAsChunked", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n2\r\nxyz", true, 200, "xy"},
    {"NoHeadersAtAll", "HTTP/1.0 200 OK\r\n\r\n1\r\nq\r\n0\r\n", true, 200, "q"},
    {"BinaryBody", std::string("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n\0\r\n\xff", 42), true, 200,
     std::string("\0\r\n\xff", 4)},
    {"NotHttp", "SSH-2.0-OpenSSH_9.2\r\n", false, 0, ""},
    {"HeadersCutShort", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", false, 200, ""},
    {"NothingAtAll", "", false, 0, ""},
};

class ResponseTest : public testing::TestWithParam<ResponseCase> {};

TEST_P(ResponseTest, OverTheNetwork)
{
    const ResponseCase& c = GetParam();
    // The handler ignores the request text and sends the row's bytes as they are, including those
    // that are not HTTP.
    LoopbackServer server([&](const std::string&) { return Response{c.bytes}; });
    vesk::HTTPRequest request;
    EXPECT_EQ(vesk::get(server.host(), "/x", request), c.ok);
    EXPECT_EQ(request.status(), c.status);
    EXPECT_EQ(request.bodyText(), c.body);
}

// The same bytes one at a time: where the pieces fall must not matter.
TEST_P(ResponseTest, ByteByByte)
{
    const ResponseCase& c = GetParam();
    vesk::HTTPResponseParser parser;
    vesk::bbuffer body;
    bool fed = true;
    // Stops at the first byte the parser rejects, so nothing is fed after a failure.
    for (std::size_t i = 0; i < c.bytes.size() && fed; ++i)
        fed = parser.feed(&c.bytes[i], 1, body);
    // finish() is asked only when every byte was accepted. An empty answer skips the loop
    // altogether, so there finish() alone has to report the failure.
    EXPECT_EQ(fed && parser.finish(body), c.ok);
    // The parser is asked for its status only once it has one; otherwise 0 is used, to match the
    // table.
    EXPECT_EQ(parser.hasStatus() ? parser.status() : 0, c.status);
    // After a failure the contents of the buffer are left unchecked; only HTTPRequest is held to
    // an empty body in that case.
    if (c.ok) {
        EXPECT_EQ(std::string(body.vector().begin(), body.vector().end()), c.body);
    }
}

// The generator puts the row's name in place of an index, giving names such as
// Responses/ResponseTest.ByteByByte/NotFound.
INSTANTIATE_TEST_SUITE_P(Responses, ResponseTest, testing::ValuesIn(responseCases),
                         [](const testing::TestParamInfo<ResponseCase>& info) { return info.param.name; });

TEST(HTTPRequest, SendsTheGetRequestExactly)
{
    LoopbackServer server([](const std::string&) { return ok("fine"); });
    vesk::HTTPRequest request;
    ASSERT_TRUE(vesk::get(server.host(), "/trenzel/r/server/?cmd=del", request));
    ASSERT_EQ(server.requests().size(), 1u);
    // Compares the whole request, so a changed header order, an additional header or a re-encoded
    // query string fails here.
    EXPECT_EQ(server.requests()[0], "GET /trenzel/r/server/?cmd=del HTTP/1.1\r\n"
                                    "Host: " + server.host() + "\r\n"
                                    "Accept: */*\r\n"
                                    "Connection: Close\r\n\r\n");
}

TEST(HTTPRequest, PostsTheFileAsMultipartByteExact)
{
    TempDir dir;
    // Nine bytes with a line break, a null and dashes like those of a boundary: text handling or a
    // stop at the null would change them. The explicit length keeps the null in the string.
    const std::string bytes("rec\r\n\0\xff--", 9);
    writeFile(dir / "1.dat", bytes);
    LoopbackServer server([](const std::string&) { return ok("stored"); });

    vesk::HTTPRequest request;
    ASSERT_TRUE(vesk::postFile(server.host(), "/trenzel/r/record/", request, "data", "1.dat", dir / "1.dat"));
    EXPECT_EQ(request.bodyText(), "stored");

    // The part headers and both boundaries count towards Content-Length: 10 + 63 + 42 bytes before
    // the file, 9 for the file and 10 for the closing boundary make 134.
    const std::string body = "--aabbcc\r\n"
                             "Content-Disposition: form-data; name=\"data\"; filename=\"1.dat\"\r\n"
                             "Content-Type: application/octet-stream\r\n\r\n" +
                             bytes + "--aabbcc--";
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "POST /trenzel/r/record/ HTTP/1.1\r\n"
                                    "Host: " + server.host() + "\r\n"
                                    "Accept: */*\r\n"
                                    "Connection: Close\r\n"
                                    "Content-Length: " + std::to_string(body.size()) + "\r\n"
                                    "Content-Type: multipart/form-data, boundary=aabbcc\r\n"
                                    "\r\n" + body);
}

TEST(HTTPRequest, AnUnreadableFileIsPostedAsAnEmptyPart)
{
    TempDir dir;
    LoopbackServer server([](const std::string&) { return ok(""); });
    vesk::HTTPRequest request;
    // gone.dat is never created. The result is not looked at, since the test is about what goes
    // over the wire.
    vesk::postFile(server.host(), "/up", request, "data", "gone.dat", dir / "gone.dat");
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string sent = server.requests()[0];
    // The body starts four bytes after the start of the blank line's "\r\n\r\n"; the headers
    // before it are not compared here.
    EXPECT_EQ(sent.substr(sent.find("\r\n\r\n") + 4),
              "--aabbcc\r\nContent-Disposition: form-data; name=\"data\"; filename=\"gone.dat\"\r\n"
              "Content-Type: application/octet-stream\r\n\r\n--aabbcc--");
}

// An error answer still fails and leaves the body empty, but its text is the server's reason,
// however long and however the bytes arrive; a success leaves no reason behind.
TEST(HTTPRequest, AnErrorAnswerKeepsItsTextApart)
{
    struct Case {
        const char* what;
        Response response;
        int status;
        std::string refusal;
    };
    // Has to stay longer than refusalLimit: with a limit of 3000 or more, substr() would return
    // the whole text and the case would no longer test the cut.
    const std::string longText(3000, 'r');
    const Case cases[] = {
        {"400", {"HTTP/1.1 400 Bad Request\r\nContent-Length: 22\r\n\r\nrejected: not a record\n"}, 400,
         "rejected: not a record\n"},
        {"503 without a length", {"HTTP/1.1 503 Busy\r\n\r\nbusy: try again later"}, 503, "busy: try again later"},
        {"cut to the limit", {"HTTP/1.1 413 Too Large\r\n\r\n" + longText}, 413,
         longText.substr(0, vesk::HTTPRequest::refusalLimit)},
        {"headers that never end", {"HTTP/1.1 400 Bad Request\r\nX: y\r\n"}, 400, ""},
        {"not HTTP", {"SSH-2.0-OpenSSH_9.2\r\n\r\nhello"}, 0, ""},
        {"success", ok("fine"), 200, ""},
    };
    // Each case gets a fresh server and request, so no text or status carries over from the one
    // before.
    for (const Case& c : cases) {
        LoopbackServer server([&](const std::string&) { return c.response; });
        vesk::HTTPRequest request;
        // Only the success row has status 200, so the status also serves as the expected return
        // value.
        EXPECT_EQ(vesk::get(server.host(), "/", request), c.status == 200) << c.what;
        EXPECT_EQ(request.status(), c.status) << c.what;
        EXPECT_EQ(request.refusal(), c.refusal) << c.what;
        if (c.status != 200) {
            EXPECT_EQ(request.bodyText(), "") << c.what;
        }
    }
}

TEST(HTTPRequest, AResetInsteadOfACloseFails)
{
    // The bytes are a full, successful answer. Since the end of the connection ends the body, a
    // reset must not be taken for that end, and "hello" is not handed over.
    LoopbackServer server([](const std::string&) { return Response{ok("hello").bytes, Ending::Reset}; });
    vesk::HTTPRequest request;
    EXPECT_FALSE(vesk::get(server.host(), "/", request));
    EXPECT_EQ(request.bodyText(), "");
}

TEST(HTTPRequest, AServerThatNeverAnswersTimesOut)
{
    LoopbackServer server([](const std::string&) { return Response{"", Ending::Silent}; });
    vesk::HTTPRequest request;
    // Has to come before get(); the short limits keep the test from waiting long on a silent
    // server.
    request.setTimeouts(2000ms, 200ms);
    EXPECT_FALSE(vesk::get(server.host(), "/", request));
    EXPECT_EQ(request.status(), 0);
}

// A server that sends its headers and then stalls in the body also ends in the time-out.
TEST(HTTPRequest, AStallInTheBodyTimesOut)
{
    LoopbackServer server([](const std::string&) {
        return Response{"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf", Ending::Silent};
    });
    vesk::HTTPRequest request;
    request.setTimeouts(2000ms, 200ms);
    EXPECT_FALSE(vesk::get(server.host(), "/", request));
    // The status is kept as soon as the headers are read, so 200 alone does not mean success. The
    // body is withheld until the answer ends properly, and "half" is not visible.
    EXPECT_EQ(request.status(), 200);
    EXPECT_EQ(request.bodyText(), "");
}

TEST(HTTPRequest, ARefusedConnectionKeepsTheOldStatus)
{
    int port = 0;
    {
        // Started only to obtain a port number; once the block ends the server is gone and nothing
        // should listen there.
        LoopbackServer gone([](const std::string&) { return ok(""); });
        port = gone.port();
    }
    vesk::HTTPRequest request;
    // An arbitrary value that no server sends here: finding it again shows that a failed
    // connection leaves the status alone.
    request.setStatus(321);
    EXPECT_FALSE(vesk::get("127.0.0.1:" + std::to_string(port), "/", request));
    EXPECT_EQ(request.status(), 321);
}

// "localhost" may resolve to ::1 first, where nothing listens: the next address is tried.
TEST(HTTPRequest, HostNameWithPortTriesEachAddress)
{
    LoopbackServer server([](const std::string&) { return ok("here"); });
    vesk::HTTPRequest request;
    const std::string host = "localhost:" + std::to_string(server.port());
    ASSERT_TRUE(vesk::get(host, "/", request));
    EXPECT_EQ(request.bodyText(), "here");
    // The Host header carries the name and port as the caller gave them, not the address that was
    // finally connected.
    EXPECT_NE(server.requests()[0].find("\r\nHost: " + host + "\r\n"), std::string::npos);
}

TEST(HTTPRequest, BodiesOfSuccessiveRequestsAccumulate)
{
    // Echoes the path, so each answer can be told apart in the joined body.
    LoopbackServer server([](const std::string& r) { return ok(pathOf(r)); });
    vesk::HTTPRequest request;
    ASSERT_TRUE(vesk::get(server.host(), "/a", request));
    ASSERT_TRUE(vesk::get(server.host(), "/b", request));
    // The second body is appended to the first, so a caller that wants only the latest answer
    // needs a fresh request.
    EXPECT_EQ(request.bodyText(), "/a/b");
}

// Waits at most 1000 × 10 ms, about ten seconds, so a thread that never finishes fails the test
// instead of hanging it.
bool waitFinished(const vesk::HTTPRequestAsync& async)
{
    for (int i = 0; i < 1000 && !async.isFinished(); ++i)
        vesk::sleepMilliseconds(10);
    return async.isFinished();
}

TEST(HTTPRequestAsync, FetchesOnItsOwnThread)
{
    LoopbackServer server([](const std::string&) { return ok("list"); });
    vesk::HTTPRequestAsync async(server.host(), "/trenzel/r/server/");
    // Creating the object starts nothing: without launch() it would never finish.
    EXPECT_FALSE(async.isFinished());
    async.launch();
    ASSERT_TRUE(waitFinished(async));
    EXPECT_EQ(async.request().status(), 200);
    EXPECT_EQ(async.request().bodyText(), "list");
    EXPECT_EQ(server.paths(), std::vector<std::string>{"/trenzel/r/server/"});
}

TEST(HTTPRequestAsync, AFailureStillFinishes)
{
    LoopbackServer server([](const std::string&) { return notFound(); });
    vesk::HTTPRequestAsync async(server.host(), "/");
    async.launch();
    // Finished means only that the attempt is over; success has to be read from the request
    // itself.
    ASSERT_TRUE(waitFinished(async));
    EXPECT_EQ(async.request().status(), 404);
}

// The owner closes its dialog while the request waits; the sanitizer builds catch a thread
// that writes into the dropped object.
TEST(HTTPRequestAsync, MayBeDroppedWhileRunning)
{
    LoopbackServer server([](const std::string&) { return Response{"", Ending::Silent}; });
    vesk::Ref<vesk::HTTPRequest> request;
    {
        auto async = std::make_unique<vesk::HTTPRequestAsync>(server.host(), "/");
        async->request().setTimeouts(2000ms, 100ms);
        // A second reference, taken before the owner goes away, keeps the request alive so that it
        // can still be examined below.
        request = &async->request();
        async->launch();
    }
    // The count stays above 1 while the thread holds its own reference; the silent server keeps it
    // waiting until the time-out ends the request.
    for (int i = 0; i < 1000 && request->refCount() > 1; ++i)
        vesk::sleepMilliseconds(10);
    EXPECT_EQ(request->refCount(), 1); // the thread let go of it
    // Read only after the count has fallen to 1, when the thread no longer writes to the request.
    EXPECT_EQ(request->status(), 0);
}

} // namespace
