#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <stdexcept>
#include <variant>

#include "engine/app/WallClock.h"
#include "engine/log/EngineLog.h"

namespace zef::engine {
namespace {

using Value = std::variant<std::int32_t, float, std::string>;

// The kind column of the table, so a float that happens to be whole stays a float.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

// Another process holding the file (a second player on the same folder) is waited for briefly.
constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct Store {
    Database db;
    std::filesystem::path path;
    std::map<std::string, Value, std::less<>> values;
    // Why the open file cannot take a Save(); empty when it can.
    std::string readOnlyReason;
};

Store& TheStore() {
    static Store store;
    return store;
}

// A failure of the store, with SQLite's primary result code.
class StoreError : public std::runtime_error {
  public:
    StoreError(const std::string& message, int code) : std::runtime_error(message), mCode(code) {}
    // The file is not a database, is malformed, or holds a table "prefs" of another layout
    // (SQLITE_FORMAT, which SQLite itself no longer raises): no later start would read it.
    bool IsDamage() const { return mCode == SQLITE_NOTADB || mCode == SQLITE_CORRUPT || mCode == SQLITE_FORMAT; }
    // The file (or its folder, where the journal goes) cannot be written.
    bool IsUnwritable() const {
        return mCode == SQLITE_READONLY || mCode == SQLITE_CANTOPEN || mCode == SQLITE_PERM;
    }

  private:
    int mCode;
};

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw StoreError("PlayerPrefs: " + what + " " + TheStore().path.string() + ": " +
                         (db != nullptr ? sqlite3_errmsg(db) : "out of memory"),
                     db != nullptr ? sqlite3_errcode(db) & 0xff : SQLITE_NOMEM);
}

void Execute(sqlite3* db, const char* sql, const char* what) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db, what);
}

Statement Prepare(sqlite3* db, const char* sql, const char* what) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) Fail(db, what);
    return Statement(statement);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

Value ReadValue(sqlite3_stmt* statement) {
    switch (static_cast<Kind>(sqlite3_column_int(statement, 1))) {
        case Kind::Int:
            return static_cast<std::int32_t>(sqlite3_column_int64(statement, 2));
        case Kind::Float:
            // SQLite keeps a NaN as NULL.
            return sqlite3_column_type(statement, 2) == SQLITE_NULL
                       ? std::nanf("")
                       : static_cast<float>(sqlite3_column_double(statement, 2));
        default:
            return ColumnText(statement, 2);
    }
}

// The store's table, when there is one, has exactly our columns; the store has had this one
// layout since its first version, so anything else was written by someone else.
void RequireOurLayout(sqlite3* db, const char* what) {
    const Statement columns = Prepare(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", what);
    std::string found;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(columns.get())) == SQLITE_ROW) {
        found += (found.empty() ? "" : ", ") + ColumnText(columns.get(), 0);
    }
    if (step != SQLITE_DONE) Fail(db, what);
    if (!found.empty() && found != "key, kind, value") {
        throw StoreError("PlayerPrefs: " + std::string(what) + " " + TheStore().path.string() +
                             ": its table prefs has the columns (" + found + "), not (key, kind, value)",
                         SQLITE_FORMAT);
    }
}

std::map<std::string, Value, std::less<>> ReadAll(sqlite3* db) {
    RequireOurLayout(db, "cannot read");
    std::map<std::string, Value, std::less<>> values;
    const Statement select = Prepare(db, "SELECT key, kind, value FROM prefs", "cannot read");
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        values.insert_or_assign(ColumnText(select.get(), 0), ReadValue(select.get()));
    }
    if (step != SQLITE_DONE) Fail(db, "cannot read");
    return values;
}

void BindValue(sqlite3_stmt* statement, const Value& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int));
        sqlite3_bind_int(statement, 3, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Float));
        sqlite3_bind_double(statement, 3, *real);
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::String));
        sqlite3_bind_text64(statement, 3, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
}

void WriteAll(sqlite3* db, const std::map<std::string, Value, std::less<>>& values) {
    const Statement insert =
        Prepare(db, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", "cannot save");
    Execute(db, "DELETE FROM prefs", "cannot save");
    for (const auto& [key, value] : values) {
        sqlite3_reset(insert.get());
        sqlite3_clear_bindings(insert.get());
        sqlite3_bind_text64(insert.get(), 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        BindValue(insert.get(), value);
        if (sqlite3_step(insert.get()) != SQLITE_DONE) Fail(db, "cannot save");
    }
}

template <typename T>
T Get(std::string_view key, T defaultValue) {
    const auto& values = TheStore().values;
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const auto* value = std::get_if<T>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

void Set(std::string_view key, Value value) {
    TheStore().values.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace

namespace {

Database OpenDatabase(const std::string& name, int flags) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    Database db(raw);
    if (opened != SQLITE_OK) Fail(db.get(), "cannot open");
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
}

// "prefs.sqlite" becomes "prefs.sqlite.damaged-20260310-120000" (a number is added when that
// name is taken); its journal files follow under the same name.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
    const std::time_t now = std::chrono::system_clock::to_time_t(WallClock::LocalNow());
    std::tm date{};
    gmtime_r(&now, &date);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &date);
    std::filesystem::path aside = path.string() + ".damaged-" + stamp;
    for (int number = 2; std::filesystem::exists(aside); ++number) {
        aside = path.string() + ".damaged-" + stamp + "-" + std::to_string(number);
    }
    std::filesystem::rename(path, aside);
    for (const char* journal : {"-wal", "-shm"}) {
        const std::filesystem::path file = path.string() + journal;
        std::error_code missing;
        if (std::filesystem::exists(file, missing)) std::filesystem::rename(file, aside.string() + journal);
    }
    return aside;
}

// A file that is not a database, is malformed or is another program's would fail every later
// start too: it is
// moved aside, while the connection still holds it (closing it deletes the journal files it
// found), and the store starts empty. False when that happened.
bool TryOpenForWriting(Store& store) {
    Database db = OpenDatabase(store.path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        RequireOurLayout(db.get(), "cannot open");  // before anything writes to a file that may not be ours
        Execute(db.get(), "PRAGMA journal_mode=WAL", "cannot open");
        Execute(db.get(), "PRAGMA synchronous=FULL", "cannot open");
        Execute(db.get(), kSchema, "cannot open");
        store.values = ReadAll(db.get());
    } catch (const StoreError& error) {
        if (!error.IsDamage()) throw;
        const std::filesystem::path aside = MoveAside(store.path);
        EngineLog::Error(std::string(error.what()) + ": the store is moved to " + aside.string() +
                         " and the app starts with an empty one");
        return false;
    }
    store.db = std::move(db);
    return true;
}

void OpenForWriting(Store& store) {
    if (!TryOpenForWriting(store)) TryOpenForWriting(store);
}

// A store that cannot be written is still read, so the app starts with its values; every
// Save() then fails. A journal that cannot be made keeps even a plain read-only open from the
// file, so the last try reads the file as it stands.
void OpenForReading(Store& store, const std::string& reason) {
    store.readOnlyReason = reason;
    try {
        try {
            store.values = ReadAll(OpenDatabase(store.path.string(), SQLITE_OPEN_READONLY).get());
        } catch (const StoreError& error) {
            if (error.IsDamage()) throw;
            const std::string uri = "file:" + store.path.string() + "?immutable=1";
            store.values = ReadAll(OpenDatabase(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI).get());
        }
    } catch (const StoreError& error) {
        // It cannot be moved aside either: the app starts empty and the file stays as it is.
        if (!error.IsDamage()) throw;
        EngineLog::Error(std::string(error.what()) + ": the app starts with an empty store");
        return;
    }
    EngineLog::Warning(reason + ": the values are read, but no change can be saved");
}

// A folder that cannot be written and holds no store: the app starts with an empty one.
void StartEmptyReadOnly(Store& store, const std::string& reason) {
    store.readOnlyReason = reason;
    EngineLog::Warning(reason + ": the app starts with an empty store, and no change can be saved");
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& path) {
    Close();
    Store& store = TheStore();
    store.path = path;
    try {
        try {
            OpenForWriting(store);
        } catch (const StoreError& error) {
            if (!error.IsUnwritable()) throw;
            if (std::filesystem::exists(path)) {
                OpenForReading(store, error.what());
            } else if (std::filesystem::is_directory(path.parent_path())) {
                StartEmptyReadOnly(store, error.what());
            } else {
                throw;
            }
        }
    } catch (...) {
        Close();
        throw;
    }
}

void PlayerPrefs::Close() {
    Store& store = TheStore();
    store.db.reset();
    store.path.clear();
    store.values.clear();
    store.readOnlyReason.clear();
}

void PlayerPrefs::Save() {
    Store& store = TheStore();
    if (!store.readOnlyReason.empty()) {
        throw std::runtime_error("PlayerPrefs: cannot save " + store.path.string() +
                                 ": the store cannot be written (" + store.readOnlyReason + ")");
    }
    sqlite3* db = store.db.get();
    if (db == nullptr) return;
    Execute(db, "BEGIN IMMEDIATE", "cannot save");
    try {
        WriteAll(db, store.values);
        Execute(db, "COMMIT", "cannot save");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Get(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Get(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return TheStore().values.contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& values = TheStore().values;
    if (const auto found = values.find(key); found != values.end()) values.erase(found);
}

void PlayerPrefs::DeleteAll() {
    TheStore().values.clear();
}

}  // namespace zef::engine
