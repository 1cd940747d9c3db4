#include "contentbuild/ArchiveMemo.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "util/MD5.h"

namespace zef {

namespace fs = std::filesystem;

namespace {

fs::path MemoFile(const fs::path& output) {
    return output.parent_path() / ("." + output.filename().string() + ".archives.json");
}

}  // namespace

ArchiveMemo ArchiveMemo::Read(const fs::path& output) {
    ArchiveMemo memo;
    std::ifstream in(MemoFile(output), std::ios::binary);
    if (!in) return memo;
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) return memo;
    for (const auto& [name, entry] : json.items()) {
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
    const fs::path file = MemoFile(output);
    const fs::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json.dump();
        if (!out) return;
    }
    std::error_code ignored;
    fs::rename(temporary, file, ignored);
}

std::string ArchiveMemo::Fingerprint(const SourceArchive& archive, bool encrypt) {
    std::ostringstream inputs;
    inputs << (encrypt ? "encrypted" : "plain") << '\0';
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
    if (entry == mArchives.end() || entry->second.fingerprint != fingerprint) return std::nullopt;
    return entry->second.digest;
}

void ArchiveMemo::Remember(const std::string& fullName, std::string fingerprint, std::string digest) {
    mArchives[fullName] = {std::move(fingerprint), std::move(digest)};
}

}  // namespace zef
