/*
 * Keeps game records in one SQLite table and ranks them by score within a mode and stage. A record
 * enters ranked through add(), or pending through addPending(); a pending one stays out of ranks,
 * lists and downloads until confirm() clears its flag, and until then remove() can delete it. The
 * statements are prepared once in the constructor and reused, so each public operation holds the
 * mutex from its first binding to the last column it reads. File names shown outside are row ids
 * with an ending, converted both ways by the two functions at the end.
 */
#include "web/RankingStore.h"

#include <stdexcept>

#include <sqlite3.h>

namespace trenzel::web {

namespace {

sqlite3_stmt* prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("RankingStore::RankingStore(): ") + sqlite3_errmsg(db));
    return s;
}

std::string text(sqlite3_stmt* s, int column)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

} // namespace

// Resets the statement and its bindings when a use ends, however it ends.
class RankingStore::Statement {
public:
    explicit Statement(sqlite3_stmt* s) : s_(s) {}
    ~Statement()
    {
        // Without the reset a SELECT left in mid-result would keep its read transaction open; the
        // reset alone does not clear bindings.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* operator*() const { return s_; }

private:
    sqlite3_stmt* s_;
};

RankingStore::RankingStore(const std::string& path)
{
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("RankingStore::RankingStore(): " + why);
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        // With WAL, FULL syncs the log at each commit, which is what lets insert() count a
        // finished step as stored.
        exec("PRAGMA synchronous=FULL");
        // AUTOINCREMENT never reuses an id, so the file name of a removed record cannot come to
        // mean a later one.
        exec("CREATE TABLE IF NOT EXISTS records ("
             " id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " mode INTEGER NOT NULL, stage INTEGER NOT NULL, option INTEGER NOT NULL,"
             " score INTEGER NOT NULL, name TEXT NOT NULL, avgfps INTEGER NOT NULL,"
             " frames INTEGER NOT NULL, data BLOB NOT NULL, pending INTEGER NOT NULL DEFAULT 1)");
        // Records ranked before every upload was replayed are replayed now, like any pending one.
        if (!hasColumn("records", "pending"))
            exec("ALTER TABLE records ADD COLUMN pending INTEGER NOT NULL DEFAULT 1");
        // Same order as the list query, so SQLite can read the top rows without sorting the whole
        // stage.
        exec("CREATE INDEX IF NOT EXISTS records_rank ON records (mode, stage, score DESC, id)");
        insert_ = prepare(db_, "INSERT INTO records (mode, stage, option, score, name, avgfps, frames, data, pending)"
                               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        // Counts the records ahead; on equal scores the lower id leads. With 900 (id 3), 700 (id
        // 5) and 700 (id 8), id 8 has two ahead of it and the total is 3.
        rank_ = prepare(db_, "SELECT (SELECT count(*) FROM records WHERE mode = ?1 AND stage = ?2 AND pending = 0 AND"
                             " (score > ?3 OR (score = ?3 AND id < ?4))),"
                             " (SELECT count(*) FROM records WHERE mode = ?1 AND stage = ?2 AND pending = 0)");
        list_ = prepare(db_, "SELECT option, score, name, avgfps, frames, id FROM records"
                             " WHERE mode = ?1 AND stage = ?2 AND pending = 0 ORDER BY score DESC, id LIMIT ?3");
        get_ = prepare(db_, "SELECT data FROM records WHERE id = ?1 AND mode = ?2 AND stage = ?3 AND pending = 0");
        count_ = prepare(db_, "SELECT count(*) FROM records");
        confirm_ = prepare(db_, "UPDATE records SET pending = 0 WHERE id = ?1");
        remove_ = prepare(db_, "DELETE FROM records WHERE id = ?1 AND pending = 1");
        pending_ = prepare(db_, "SELECT id, data FROM records WHERE pending = 1 ORDER BY id");
    } catch (...) {
        // The destructor does not run when the constructor throws, so the cleanup is done here.
        // Finalizing a null statement does nothing.
        for (sqlite3_stmt* s : {insert_, rank_, list_, get_, count_, confirm_, remove_, pending_})
            sqlite3_finalize(s);
        sqlite3_close(db_);
        throw;
    }
}

RankingStore::~RankingStore()
{
    // Statements go first: sqlite3_close() refuses a connection that still has some.
    for (sqlite3_stmt* s : {insert_, rank_, list_, get_, count_, confirm_, remove_, pending_})
        sqlite3_finalize(s);
    sqlite3_close(db_);
}

void RankingStore::exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error("RankingStore::RankingStore(): " + why);
    }
}

bool RankingStore::hasColumn(const char* table, const char* column)
{
    sqlite3_stmt* info = prepare(db_, (std::string("PRAGMA table_info(") + table + ")").c_str());
    bool found = false;
    while (!found && sqlite3_step(info) == SQLITE_ROW)
        found = text(info, 1) == column;
    sqlite3_finalize(info);
    return found;
}

void RankingStore::fail(const char* operation)
{
    throw std::runtime_error(std::string(operation) + ": " + sqlite3_errmsg(db_));
}

// The caller holds mutex_, which must also cover sqlite3_last_insert_rowid(): that value belongs
// to the connection, and another insert would change it.
std::int64_t RankingStore::insert(const StoredRecord& r, bool pending)
{
    // One statement is one transaction: when step() answers DONE the row is on disk.
    Statement s(insert_);
    sqlite3_bind_int(*s, 1, r.mode);
    sqlite3_bind_int(*s, 2, r.stage);
    sqlite3_bind_int(*s, 3, r.option);
    sqlite3_bind_int(*s, 4, r.score);
    sqlite3_bind_text(*s, 5, r.name.data(), static_cast<int>(r.name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(*s, 6, r.avgFps);
    sqlite3_bind_int(*s, 7, r.frames);
    sqlite3_bind_blob(*s, 8, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(*s, 9, pending ? 1 : 0);
    if (sqlite3_step(*s) != SQLITE_DONE)
        fail("RankingStore::add()");
    return sqlite3_last_insert_rowid(db_);
}

RankingStore::Added RankingStore::add(const StoredRecord& r)
{
    // One lock spans the insert and the ranking, so no other upload through this object gets in
    // between.
    std::lock_guard<std::mutex> lock(mutex_);
    const std::int64_t id = insert(r, false);
    Added added;
    added.fileName = storedFileName(id);
    Statement s(rank_);
    sqlite3_bind_int(*s, 1, r.mode);
    sqlite3_bind_int(*s, 2, r.stage);
    sqlite3_bind_int(*s, 3, r.score);
    sqlite3_bind_int64(*s, 4, id);
    if (sqlite3_step(*s) == SQLITE_ROW) {
        added.rank = sqlite3_column_int(*s, 0) + 1;
        added.count = sqlite3_column_int(*s, 1);
    }
    return added;
}

std::int64_t RankingStore::addPending(const StoredRecord& r)
{
    std::lock_guard<std::mutex> lock(mutex_);
    return insert(r, true);
}

void RankingStore::confirm(std::int64_t id)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Statement s(confirm_);
    sqlite3_bind_int64(*s, 1, id);
    // An id that matches no row still ends in SQLITE_DONE, so it raises nothing.
    if (sqlite3_step(*s) != SQLITE_DONE)
        fail("RankingStore::confirm()");
}

void RankingStore::remove(std::int64_t id)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Statement s(remove_);
    sqlite3_bind_int64(*s, 1, id);
    if (sqlite3_step(*s) != SQLITE_DONE)
        fail("RankingStore::remove()");
}

std::vector<RankingStore::Pending> RankingStore::pending()
{
    std::lock_guard<std::mutex> lock(mutex_);
    Statement s(pending_);
    // Everything is copied out before the lock goes, so the caller can confirm or remove records
    // while walking the result.
    std::vector<Pending> out;
    int rc;
    while ((rc = sqlite3_step(*s)) == SQLITE_ROW) {
        Pending p;
        p.id = sqlite3_column_int64(*s, 0);
        const auto* data = static_cast<const char*>(sqlite3_column_blob(*s, 1));
        // An empty blob comes back as a null pointer. The copy is needed because the pointer is
        // valid only until the next step.
        p.bytes.assign(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(*s, 1)));
        out.push_back(std::move(p));
    }
    if (rc != SQLITE_DONE)
        fail("RankingStore::pending()");
    return out;
}

std::vector<RankingEntry> RankingStore::list(int mode, int stage)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Statement s(list_);
    sqlite3_bind_int(*s, 1, mode);
    sqlite3_bind_int(*s, 2, stage);
    sqlite3_bind_int(*s, 3, listLimit);
    std::vector<RankingEntry> out;
    int rc;
    while ((rc = sqlite3_step(*s)) == SQLITE_ROW) {
        RankingEntry e;
        e.option = sqlite3_column_int(*s, 0);
        e.score = sqlite3_column_int(*s, 1);
        e.name = text(*s, 2);
        e.avgFps = sqlite3_column_int(*s, 3);
        e.frames = sqlite3_column_int(*s, 4);
        e.fileName = storedFileName(sqlite3_column_int64(*s, 5));
        out.push_back(std::move(e));
    }
    // The loop also ends on an error, which must not pass for a short but complete list.
    if (rc != SQLITE_DONE)
        fail("RankingStore::list()");
    return out;
}

std::optional<std::string> RankingStore::get(int mode, int stage, const std::string& fileName)
{
    // A malformed name, an unknown id, a wrong mode or stage and a pending record all give none; a
    // database error throws instead.
    const std::optional<std::int64_t> id = storedFileId(fileName);
    if (!id)
        return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    Statement s(get_);
    sqlite3_bind_int64(*s, 1, *id);
    sqlite3_bind_int(*s, 2, mode);
    sqlite3_bind_int(*s, 3, stage);
    const int rc = sqlite3_step(*s);
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW)
        fail("RankingStore::get()");
    const auto* p = static_cast<const char*>(sqlite3_column_blob(*s, 0));
    return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(*s, 0)));
}

// Pending records are counted too, unlike in the total that add() returns.
std::int64_t RankingStore::count()
{
    std::lock_guard<std::mutex> lock(mutex_);
    Statement s(count_);
    if (sqlite3_step(*s) != SQLITE_ROW)
        fail("RankingStore::count()");
    return sqlite3_column_int64(*s, 0);
}

std::string storedFileName(std::int64_t id) { return std::to_string(id) + ".dat"; }

std::optional<std::int64_t> storedFileId(const std::string& fileName)
{
    // At least one digit has to stand before ".dat", and at most 18, so the value stays below
    // 10^18 and fits 64 bits. A leading zero is refused, which leaves one valid name per id.
    const std::size_t dot = fileName.size() >= 5 ? fileName.size() - 4 : std::string::npos;
    if (dot == std::string::npos || fileName.compare(dot, 4, ".dat") != 0 || dot > 18 || fileName[0] == '0')
        return std::nullopt;
    // For "42.dat" the dot is at 2 and id goes 0, 4, 42.
    std::int64_t id = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        const char c = fileName[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        id = id * 10 + (c - '0');
    }
    return id;
}

} // namespace trenzel::web
