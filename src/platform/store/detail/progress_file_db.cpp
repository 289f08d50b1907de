#include "platform/store/detail/progress_file_db.h"

#include <sqlite3.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <cstdint>
#include <limits>

namespace crestline {

namespace {

// Marks in the file header that say "this is a Crestline progress file, layout 1". A file
// whose marks differ belongs to something else, or to a newer game, and is never written.
constexpr int kApplicationId = 0x43524C4E;  // "CRLN"
constexpr int kStoreVersion = 1;
// Long enough to ride out another program's transaction of a few seconds (a backup, a sync
// tool), short enough that a file held by a stuck process holds up the start only briefly:
// after that the game reads what it can and plays on unsaved until the lock is gone.
constexpr int kBusyTimeoutMs = 5000;

enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

// A float goes in as its 32-bit pattern in an INTEGER rather than as a REAL: SQLite turns a
// NaN into NULL, and the pattern brings every value back bit for bit.
constexpr const char* kCreateTable = R"(
CREATE TABLE progress(
    key   TEXT NOT NULL PRIMARY KEY,
    kind  INTEGER NOT NULL,
    value NOT NULL
) WITHOUT ROWID)";

constexpr const char* kUpsert =
    "INSERT INTO progress(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string columnText(sqlite3_stmt* s, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

bool queryInt(sqlite3* db, const char* sql, sqlite3_int64& out) {
    Statement q(db, sql);
    if (!q.ok() || sqlite3_step(q.get()) != SQLITE_ROW) return false;
    out = sqlite3_column_int64(q.get(), 0);
    return true;
}

// Why a step failed: SQLite's message, and whether its code says the bytes are at fault
// rather than the moment (a lock, a full or failing disk, a read-only place).
struct Problem {
    std::string why;
    bool notAStore = false;
    bool empty() const { return why.empty(); }
};

bool contentFault(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_TOOBIG: return true;
        default: return false;
    }
}

Problem sqliteProblem(sqlite3* db) { return {sqlite3_errmsg(db), contentFault(sqlite3_extended_errcode(db))}; }
Problem notOurs(std::string why) { return {std::move(why), true}; }

// Decides whether the open file is ours. Returns why not, or nothing with `fresh` telling
// whether it is an empty database still to be given the schema.
Problem vet(sqlite3* db, bool& fresh) {
    {
        Statement check(db, "PRAGMA quick_check");
        if (!check.ok() || sqlite3_step(check.get()) != SQLITE_ROW) return sqliteProblem(db);
        std::string verdict = columnText(check.get(), 0);
        if (verdict != "ok") {
            // The verdict can list page after page; the first problems say enough for a log line.
            constexpr std::size_t kShown = 160;
            if (verdict.starts_with("*** in database main ***\n")) verdict.erase(0, 25);
            if (verdict.size() > kShown) verdict = verdict.substr(0, kShown) + "...";
            return notOurs("it fails SQLite's integrity check: " + verdict);
        }
    }
    sqlite3_int64 applicationId = 0, version = 0, objects = 0, tables = 0;
    if (!queryInt(db, "PRAGMA application_id", applicationId) || !queryInt(db, "PRAGMA user_version", version) ||
        !queryInt(db, "SELECT count(*) FROM sqlite_schema", objects) ||
        !queryInt(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'progress'", tables))
        return sqliteProblem(db);

    // A zero-byte file, or one a killed first start left without its schema, holds nothing.
    fresh = applicationId == 0 && version == 0 && objects == 0;
    if (fresh) return {};
    if (applicationId != kApplicationId) return notOurs("it is a SQLite database of another program");
    if (version > kStoreVersion)
        return notOurs("it was written by a newer version of the game (store version " + std::to_string(version) + ")");
    if (version != kStoreVersion) return notOurs("it has an unknown store version " + std::to_string(version));
    if (tables != 1) return notOurs("its progress table is missing");
    return {};
}

Problem createSchema(sqlite3* db) {
    std::string sql = std::string(kCreateTable) + ";\nPRAGMA application_id = " + std::to_string(kApplicationId) +
                      ";\nPRAGMA user_version = " + std::to_string(kStoreVersion) + ";";
    return exec(db, sql.c_str()) == SQLITE_OK ? Problem{} : sqliteProblem(db);
}

Problem load(sqlite3* db, std::vector<std::pair<std::string, StoredValue>>& entries) {
    Statement rows(db, "SELECT key, kind, value FROM progress");
    if (!rows.ok()) return sqliteProblem(db);
    sqlite3_stmt* s = rows.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        int valueType = sqlite3_column_type(s, 2);
        sqlite3_int64 kind = sqlite3_column_int64(s, 1);
        sqlite3_int64 number = sqlite3_column_int64(s, 2);
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_INTEGER)
            return notOurs("one of its rows is not a progress entry");
        std::string key = columnText(s, 0);
        if (kind == kInt && valueType == SQLITE_INTEGER && number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max())
            entries.emplace_back(std::move(key), StoredValue(std::in_place_type<int>, static_cast<int>(number)));
        else if (kind == kFloat && valueType == SQLITE_INTEGER && number >= 0 &&
                 number <= std::numeric_limits<std::uint32_t>::max())
            entries.emplace_back(std::move(key), StoredValue(std::in_place_type<float>,
                                                             std::bit_cast<float>(static_cast<std::uint32_t>(number))));
        else if (kind == kText && valueType == SQLITE_TEXT)
            entries.emplace_back(std::move(key), StoredValue(std::in_place_type<std::string>, columnText(s, 2)));
        else
            return notOurs("one of its entries holds a value of an unknown kind");
    }
    return rc == SQLITE_DONE ? Problem{} : sqliteProblem(db);
}

// SQLite reads some names as something other than a file: ":memory:" and "" as stores that
// vanish on close, "file:..." as an address with options of its own. Spelled from the
// working folder, every name is the file it says.
std::string plainName(const std::string& path) { return path.starts_with('/') ? path : "./" + path; }

// The same file as a URI that tells SQLite nothing will change it: no locks, no -shm.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : plainName(path)) {
        if (c == '%' || c == '?' || c == '#' || static_cast<unsigned char>(c) < 0x20) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Reads every entry of a file opened as `name` with `flags`, changing nothing.
Problem readAll(const std::string& name, int flags, std::vector<std::pair<std::string, StoredValue>>& entries) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    struct Closer {
        sqlite3* db;
        ~Closer() { sqlite3_close_v2(db); }
    } closer{raw};
    if (rc != SQLITE_OK) return {raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc), contentFault(rc)};
    // No wait for a lock here: the open for writing has waited already.
    if (exec(raw, "BEGIN") != SQLITE_OK) return sqliteProblem(raw);
    bool fresh = false;
    Problem problem = vet(raw, fresh);
    if (problem.empty() && !fresh) problem = load(raw, entries);
    if (!problem.empty()) entries.clear();
    return problem;
}

}  // namespace

void PendingChanges::merge(SavedProgress::Changes&& later) {
    if (later.erasedAll) {
        erasedAll = true;
        forgotten.clear();
        written.clear();
    }
    for (std::string& key : later.forgotten) {
        written.erase(key);
        forgotten.insert(std::move(key));
    }
    for (auto& [key, value] : later.written) {
        forgotten.erase(key);
        written.insert_or_assign(std::move(key), std::move(value));
    }
}

void PendingChanges::clear() {
    erasedAll = false;
    forgotten.clear();
    written.clear();
}

ProgressDb::Opened ProgressDb::open(const std::string& path) {
    Opened out;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(plainName(path).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<ProgressDb> db(new ProgressDb(raw));  // closes (and rolls back) on every way out
    if (rc != SQLITE_OK) {
        out.error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        out.notAStore = contentFault(rc);
        return out;
    }
    // Until the file has passed, closing must not checkpoint a leftover WAL into it: a file
    // that gets moved aside keeps the bytes it had.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    // IMMEDIATE takes the write lock now, so a file that another process is writing shows up
    // here as locked instead of failing every flush later.
    // A file SQLite may only read (a read-only folder or file) is no store to write to.
    if (sqlite3_db_readonly(raw, "main") == 1) {
        out.error = "it can only be read here";
        return out;
    }
    Problem problem;
    bool fresh = false;
    if (exec(raw, "BEGIN IMMEDIATE") != SQLITE_OK) problem = sqliteProblem(raw);
    if (problem.empty()) problem = vet(raw, fresh);
    if (problem.empty()) problem = fresh ? createSchema(raw) : load(raw, out.entries);
    if (problem.empty() && exec(raw, "COMMIT") != SQLITE_OK) problem = sqliteProblem(raw);
    if (!problem.empty()) {
        out.entries.clear();
        out.error = std::move(problem.why);
        out.notAStore = problem.notAStore;
        return out;
    }

    // WAL with synchronous=FULL. A commit is an append to the -wal that ends in a commit
    // frame, and recovery replays frames only up to the last complete commit, so a kill at
    // any instant leaves exactly the last committed flush. A rollback journal with FULL would
    // be as safe but syncs several times per commit where WAL syncs once; FULL rather than
    // NORMAL keeps the last flush through a power cut too, for one fsync every few seconds
    // on the writer thread. Where WAL is unavailable SQLite keeps the rollback journal, which
    // with FULL is still safe, so a failure here is not an error.
    exec(raw, "PRAGMA journal_mode = WAL");
    exec(raw, "PRAGMA synchronous = FULL");
    // A clean close may now checkpoint and remove the -wal, leaving one self-contained file.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    if (sqlite3_prepare_v2(raw, "DELETE FROM progress", -1, &db->eraseAll_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(raw, "DELETE FROM progress WHERE key = ?1", -1, &db->forget_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(raw, kUpsert, -1, &db->upsert_, nullptr) != SQLITE_OK) {
        out.entries.clear();
        out.error = sqlite3_errmsg(raw);
        return out;
    }
    out.db = std::move(db);
    return out;
}

ProgressDb::Opened ProgressDb::read(const std::string& path) {
    Opened out;
    Problem problem = readAll(plainName(path), SQLITE_OPEN_READONLY, out.entries);
    if (!problem.empty() && !problem.notAStore) {
        // Where SQLite cannot make its -shm (a read-only folder, a full disk) or another
        // program holds the file locked, the file itself can still be read as it stands. That
        // is the whole store only when no -wal holds commits it has not taken in yet.
        std::error_code ec;
        const std::string wal = path + "-wal";
        const bool walHolds = std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) > 0;
        if (!walHolds)
            problem = readAll(immutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, out.entries);
    }
    out.error = std::move(problem.why);
    out.notAStore = problem.notAStore;
    return out;
}

ProgressDb::~ProgressDb() {
    sqlite3_finalize(eraseAll_);
    sqlite3_finalize(forget_);
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

int ProgressDb::upsert(const std::string& key, const StoredValue& value) {
    // Keys and values are only ever bound, so any bytes at all are safe in them.
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (auto* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 2, kInt);
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert_, 2, kFloat);
        sqlite3_bind_int64(upsert_, 3, std::bit_cast<std::uint32_t>(*f));
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_int(upsert_, 2, kText);
        sqlite3_bind_text64(upsert_, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);  // keeps the error message of a failed step
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<ProgressDb::Failure> ProgressDb::commit(const PendingChanges& changes) {
    int rc = exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && changes.erasedAll) {
        rc = sqlite3_step(eraseAll_);
        sqlite3_reset(eraseAll_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    for (auto it = changes.forgotten.begin(); rc == SQLITE_OK && it != changes.forgotten.end(); ++it) {
        sqlite3_bind_text64(forget_, 1, it->data(), it->size(), SQLITE_STATIC, SQLITE_UTF8);
        rc = sqlite3_step(forget_);
        sqlite3_reset(forget_);
        sqlite3_clear_bindings(forget_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    for (auto it = changes.written.begin(); rc == SQLITE_OK && it != changes.written.end(); ++it)
        rc = upsert(it->first, it->second);
    if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
    if (rc == SQLITE_OK) return std::nullopt;

    Failure failure{rc & 0xff, sqlite3_errmsg(db_)};
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    return failure;
}

}  // namespace crestline
