#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <variant>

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
};

Store& TheStore() {
    static Store store;
    return store;
}

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw std::runtime_error("PlayerPrefs: " + what + " " + TheStore().path.string() + ": " +
                             (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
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

std::map<std::string, Value, std::less<>> ReadAll(sqlite3* db) {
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

void PlayerPrefs::Open(const std::filesystem::path& path) {
    Close();
    Store& store = TheStore();
    store.path = path;
    try {
        sqlite3* raw = nullptr;
        const int opened =
            sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Database db(raw);
        if (opened != SQLITE_OK) Fail(db.get(), "cannot open");
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        Execute(db.get(), "PRAGMA journal_mode=WAL", "cannot open");
        Execute(db.get(), "PRAGMA synchronous=FULL", "cannot open");
        Execute(db.get(), kSchema, "cannot open");
        store.values = ReadAll(db.get());
        store.db = std::move(db);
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
}

void PlayerPrefs::Save() {
    Store& store = TheStore();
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
