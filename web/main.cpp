// trenzel_web: the game's web service (host list, ranking, updates) in one program.
//
//   trenzel_web [--listen ADDRESS] [--port N] [--database FILE] [--updates DIR]
//               [--threads N] [--host-lifetime SECONDS] [--max-upload BYTES]
//               [--verifier PROGRAM] [--verify-workers N] [--verify-queue N]
//               [--verify-seconds SECONDS] [--verify-per-client N] [--max-record-frames N]
//               [--answer-wait SECONDS]
//
// Every upload is replayed by a verifier process (trenzel_verify, by default the one beside
// this program) before it is ranked.
//
// It prints "listening on ADDRESS:PORT" once it accepts connections and runs until SIGINT or
// SIGTERM.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include "input/RecordFile.h"
#include "web/HttpServer.h"

namespace {

void usage()
{
    std::fprintf(stderr, "usage: trenzel_web [--listen ADDRESS] [--port N] [--database FILE] [--updates DIR]\n"
                         "                   [--threads N] [--host-lifetime SECONDS] [--max-upload BYTES]\n"
                         "                   [--verifier PROGRAM] [--verify-workers N] [--verify-queue N]\n"
                         "                   [--verify-seconds SECONDS] [--verify-per-client N]\n"
                         "                   [--max-record-frames N] [--answer-wait SECONDS]\n");
}

// trenzel_verify in this program's own directory.
std::string besideThisProgram(const char* name)
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return name;
    std::string self(path, static_cast<std::size_t>(n));
    const std::size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string(name) : self.substr(0, slash + 1) + name;
}

// True only when the whole text is one decimal number within low to high. strtol sets errno on
// overflow but does not clear it, hence the reset. "80x" fails because end stops at the x, and ""
// because end does not move.
bool number(const char* text, long low, long high, long& out)
{
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && out >= low && out <= high;
}

} // namespace

int main(int argc, char** argv)
{
    trenzel::web::HttpOptions http;
    std::string database = "trenzel-web.sqlite";
    std::string updates;
    long lifetime = 300;
    trenzel::web::UploadOptions upload;
    upload.verifier.program = besideThisProgram("trenzel_verify");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        }
        if (i + 1 >= argc) {
            usage();
            return 2;
        }
        const char* value = argv[++i];
        long n = 0;
        if (arg == "--listen") {
            http.address = value;
        } else if (arg == "--port" && number(value, 0, 65535, n)) {
            http.port = static_cast<unsigned short>(n);
        } else if (arg == "--database") {
            database = value;
        } else if (arg == "--updates") {
            updates = value;
        } else if (arg == "--threads" && number(value, 1, 64, n)) {
            http.threads = static_cast<int>(n);
        } else if (arg == "--host-lifetime" && number(value, 1, 86400, n)) {
            lifetime = n;
        } else if (arg == "--max-upload" && number(value, 1024, 64L << 20, n)) {
            http.maxBody = static_cast<std::size_t>(n);
        } else if (arg == "--verifier" && value[0] != '\0') {
            upload.verifier.program = value;
        } else if (arg == "--verify-workers" && number(value, 1, 64, n)) {
            upload.verifier.workers = static_cast<int>(n);
        } else if (arg == "--verify-queue" && number(value, 0, 100000, n)) {
            upload.verifier.queue = static_cast<std::size_t>(n);
        } else if (arg == "--verify-seconds" && number(value, 1, 86400, n)) {
            upload.verifier.budget = std::chrono::seconds(n);
        } else if (arg == "--max-record-frames" && number(value, 1, trenzel::maxRecordWords, n)) {
            upload.maxFrames = static_cast<std::int32_t>(n);
        } else if (arg == "--verify-per-client" && number(value, 1, 100000, n)) {
            upload.perClient = static_cast<int>(n);
        } else if (arg == "--answer-wait" && number(value, 0, 25, n)) {
            upload.answerWait = std::chrono::seconds(n);
        } else {
            usage();
            return 2;
        }
    }

    // The workers must not take the stop signals: the main thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        trenzel::web::RankingStore ranking(database);
        trenzel::web::ServerList servers{std::chrono::seconds(lifetime)};
        trenzel::web::WebService service(ranking, servers, trenzel::web::UpdateDirectory(updates), upload);
        trenzel::web::HttpServer server(service, http);
        server.start();
        std::printf("listening on %s:%u\n", http.address.c_str(), static_cast<unsigned>(server.port()));
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trenzel_web: %s\n", e.what());
        return 1;
    }
    return 0;
}
