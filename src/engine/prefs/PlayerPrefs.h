#pragma once
// The key-value settings store. Values live in memory; Save() writes all of them to the open
// database file in one SQLite transaction (WAL, synchronous FULL), so the file always holds
// the values of some complete Save() and a crash never leaves a half-written record.
//
// All static, main thread only. The command line opens "<persistent data folder>/prefs.sqlite"
// before the first frame; tests open files of their own. Without an open file the values
// still work, in memory only, and Save() has nowhere to write them.
//
// Each key holds one value of one kind (integer, float or string); a getter asked for another
// kind, or for a missing key, gives its default.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zef::engine {

class PlayerPrefs {
  public:
    // Closes any open file (unsaved changes are dropped), then makes or opens `path` and
    // reads its values. A file that is not a database, is malformed or holds a table "prefs"
    // of another layout is moved aside (with its journal files) under a dated name, an error
    // naming it is logged, and the store starts empty. A file that cannot be written is read,
    // with a warning, and every Save() then fails; so does a store in a folder that cannot be
    // written, which starts empty. Throws std::runtime_error when the file can be neither
    // opened nor read (a missing folder, say); the file itself is left as it was.
    static void Open(const std::filesystem::path& path);
    // Forgets the file and every value in memory. Does not save.
    static void Close();
    // Writes every value to the open file in one transaction, replacing what it held.
    // Throws std::runtime_error on failure (and for a store that cannot be written); the file
    // then keeps its previous values.
    static void Save();

    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

}  // namespace zef::engine
