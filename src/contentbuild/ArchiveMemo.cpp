/*
 * Keeps a JSON note beside a build's output, from which the next pack learns which archives it can
 * take over. Read loads the note of the previous build, DigestFor looks an archive up by name and
 * fingerprint, and Remember fills the memo that Write stores. Entries that do not have the
 * expected shape are dropped while reading, so a damaged note leads to packing again and not to an
 * error.
 */
#include "contentbuild/ArchiveMemo.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/json/JsonText.h"
#include "engine/web/AtomicFile.h"
#include "util/MD5.h"

namespace zef {

namespace fs = std::filesystem;

fs::path ArchiveMemo::File(const fs::path& output) {
    // An output build/content gives build/.content.archives.json.
    return output.parent_path() / ("." + output.filename().string() + ".archives.json");
}

ArchiveMemo ArchiveMemo::Read(const fs::path& output) {
    ArchiveMemo memo;
    std::ifstream in(File(output), std::ios::binary);
    if (!in) return memo;
    nlohmann::json json;
    try {
        json = engine::ParseJson(std::string(std::istreambuf_iterator<char>(in), {}));
    } catch (const engine::JsonError&) {
        return memo;
    }
    if (!json.is_object()) return memo;
    for (const auto& [name, entry] : json.items()) {
        // is_object comes first because value() throws on other JSON types; the two string checks
        // then let get() below succeed. A bad entry costs only its own archive the reuse.
        if (!entry.is_object() || !entry.value("fingerprint", nlohmann::json()).is_string() ||
            !entry.value("md5", nlohmann::json()).is_string()) {
            continue;
        }
        memo.mArchives[name] = {entry["fingerprint"].get<std::string>(), entry["md5"].get<std::string>()};
    }
    return memo;
}

void ArchiveMemo::Write(const fs::path& output) const {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [name, entry] : mArchives) {
        json[name] = {{"fingerprint", entry.fingerprint}, {"md5", entry.digest}};
    }
    try {
        engine::WriteFileAtomically(File(output), json.dump(), engine::Durability::RenameOnly);
    } catch (const std::runtime_error&) {
    }
}

std::string ArchiveMemo::Fingerprint(const SourceArchive& archive, bool encrypt) {
    std::ostringstream inputs;
    inputs << (encrypt ? "encrypted" : "plain") << '\0';
    // The zero bytes keep neighbouring fields apart: the dependencies "ab", "c" and "a", "bc" give
    // different texts and so different fingerprints.
    for (const auto& depend : archive.depends) inputs << depend << '\0';
    for (const auto& asset : archive.assets) {
        std::error_code error;
        const auto size = fs::file_size(asset.file, error);
        const auto time = fs::last_write_time(asset.file, error).time_since_epoch();
        inputs << asset.nickName << '\0' << asset.assetType << '\0' << size << '\0'
               << std::chrono::duration_cast<std::chrono::nanoseconds>(time).count() << '\0';
    }
    return MD5::GetStringMd5(inputs.str()).value_or("");
}

std::optional<std::string> ArchiveMemo::DigestFor(const std::string& fullName,
                                                  const std::string& fingerprint) const {
    const auto entry = mArchives.find(fullName);
    // An unknown archive and a changed one look the same to the caller: both give no digest.
    if (entry == mArchives.end() || entry->second.fingerprint != fingerprint) return std::nullopt;
    return entry->second.digest;
}

void ArchiveMemo::Remember(const std::string& fullName, std::string fingerprint, std::string digest) {
    mArchives[fullName] = {std::move(fingerprint), std::move(digest)};
}

}  // namespace zef
