#pragma once
// The ranking's records in one SQLite file: every statement prepared, every value bound, and an
// upload acknowledged only after its transaction is on disk (WAL, synchronous=FULL), so a killed
// server loses no record it has answered for. A record is either verified (ranked, listed,
// served) or pending: stored while its replay runs, and neither ranked nor listed nor served
// until confirmed. Records of a database from before verification are pending.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace trenzel::web {

struct RankingEntry {
    int option = 0;
    int score = 0;
    std::string name;
    int avgFps = 0;
    int frames = 0;
    std::string fileName;
};

struct StoredRecord {
    int mode = 0;
    int stage = 0;
    int option = 0;
    int score = 0;
    std::string name;
    int avgFps = 0;
    int frames = 0;
    // The record file as uploaded.
    std::string bytes;
};

class RankingStore {
public:
    // The most lines one list answers.
    static constexpr int listLimit = 100;

    // Opens or creates the database. Raises std::runtime_error "RankingStore::RankingStore()"
    // with SQLite's reason.
    explicit RankingStore(const std::string& path);
    ~RankingStore();
    RankingStore(const RankingStore&) = delete;
    RankingStore& operator=(const RankingStore&) = delete;

    struct Added {
        std::string fileName;
        // 1 for the best score of its mode and stage; among equal scores the earlier is better.
        int rank = 0;
        int count = 0;
    };
    // Stores a verified record under a file name of its own, "<number>.dat". Raises
    // std::runtime_error when the database refuses.
    Added add(const StoredRecord& record);
    // Stores a record whose verification goes on; its id.
    std::int64_t addPending(const StoredRecord& record);
    // A pending record verified: ranked from now on.
    void confirm(std::int64_t id);
    // A pending record refused: gone.
    void remove(std::int64_t id);
    struct Pending {
        std::int64_t id = 0;
        std::string bytes;
    };
    // Every pending record, oldest first.
    std::vector<Pending> pending();

    // The best entries of the mode and stage, best first.
    std::vector<RankingEntry> list(int mode, int stage);
    // The record of that mode and stage stored under fileName, or none.
    std::optional<std::string> get(int mode, int stage, const std::string& fileName);
    // Every record stored, verified or pending.
    std::int64_t count();

private:
    class Statement;

    void exec(const char* sql);
    bool hasColumn(const char* table, const char* column);
    std::int64_t insert(const StoredRecord& record, bool pending);
    [[noreturn]] void fail(const char* operation);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* rank_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
    sqlite3_stmt* confirm_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* pending_ = nullptr;
};

// The id in a file name "<number>.dat" the store hands out, or none.
std::optional<std::int64_t> storedFileId(const std::string& fileName);
// The file name of that id.
std::string storedFileName(std::int64_t id);

} // namespace trenzel::web
