#include "hotupdate/ProjectManifest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/json/JsonText.h"
#include "engine/log/EngineLog.h"
#include "res/ContentPath.h"
#include "res/ResKitUtil.h"
#include "util/Format.h"

namespace zef {

namespace {

using nlohmann::json;

// A size beyond the float range reads as infinity rather than overflowing the conversion.
float ToFloat(double value) {
    if (std::fabs(value) > std::numeric_limits<float>::max())
        return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(value));
    return static_cast<float>(value);
}

FileData ParseEntry(const json& entry) {
    FileData file;
    file.Name = entry.value("Name", std::string());
    file.Md5 = entry.value("Md5", std::string());
    file.Size = ToFloat(entry.value("Size", 0.0));
    return file;
}

// Hashes whole files for one check, reusing one read buffer so that many small files cost
// no more than their open, reads and close.
class FileHasher {
  public:
    // Lowercase hex MD5 of the file; nothing when it cannot be read.
    std::optional<std::string> Md5(const std::string& path) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        bool ok = mContext && EVP_DigestInit_ex(mContext.get(), EVP_md5(), nullptr) == 1;
        while (ok) {
            ssize_t count = ::read(fd, mBuffer.data(), mBuffer.size());
            if (count == 0) break;
            if (count < 0 && errno == EINTR) continue;
            ok = count > 0 &&
                 EVP_DigestUpdate(mContext.get(), mBuffer.data(), static_cast<size_t>(count)) == 1;
        }
        ::close(fd);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!ok || EVP_DigestFinal_ex(mContext.get(), digest, &length) != 1) return std::nullopt;
        return ToHex(digest, length);
    }

    bool Matches(const std::string& resPath, const FileData& file) {
        auto path = CombineContentPath(resPath, file.Name);
        if (!path) return false;
        auto digest = Md5(*path);
        return digest && !file.Md5.empty() && *digest == file.Md5;
    }

  private:
    static std::string ToHex(const unsigned char* bytes, unsigned int length) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string hex;
        for (unsigned int i = 0; i < length; ++i) {
            hex += kHex[bytes[i] >> 4];
            hex += kHex[bytes[i] & 0xF];
        }
        return hex;
    }

    // Small enough to stay in the processor cache between the read and the hashing.
    std::vector<unsigned char> mBuffer = std::vector<unsigned char>(256 * 1024);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> mContext{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
};

}  // namespace

bool FileData::IsSame(const FileData* other) const {
    return other && other->Name == Name && other->Md5 == Md5;
}

ProjectManifest ProjectManifest::Parse(std::string_view text) {
    json document;
    try {
        document = engine::ParseJson(text);
    } catch (const engine::JsonError& error) {
        throw ManifestError(std::string("[HotCandy] project manifest is not valid JSON: ") + error.what());
    }
    if (!document.is_object()) throw ManifestError("[HotCandy] project manifest is not a JSON object");
    ProjectManifest manifest;
    try {
        const json& list = document.value("DataList", json::array());
        if (!list.is_array()) throw ManifestError("[HotCandy] project manifest DataList is not an array");
        for (const json& entry : list) {
            if (!entry.is_object()) throw ManifestError("[HotCandy] project manifest entry is not an object");
            manifest.DataList.push_back(ParseEntry(entry));
        }
    } catch (const json::exception& error) {
        throw ManifestError(std::string("[HotCandy] project manifest entry has a wrong type: ") +
                            error.what());
    }
    return manifest;
}

std::unordered_map<std::string, FileData> ProjectManifest::GetDataDict() const {
    std::unordered_map<std::string, FileData> dict;
    for (const auto& file : DataList) {
        if (!dict.emplace(file.Name, file).second)
            throw ManifestError("[HotCandy] project manifest repeats the name " + file.Name);
    }
    return dict;
}

void ProjectManifest::PrintInfo() const {
    engine::EngineLog::Info(Format("__________________manifest 总长度 {0}______________", DataList.size()));
    for (const auto& file : DataList)
        engine::EngineLog::Info(Format("name {0}  md5  {1} size  {2}", file.Name, file.Md5, file.Size));
}

bool CheckResPathCompleteByManifest(const std::string& resPath, const ProjectManifest* manifest) {
    auto start = std::chrono::steady_clock::now();
    bool complete = manifest && !manifest->DataList.empty();
    if (complete) {
        FileHasher hasher;
        for (auto file = manifest->DataList.rbegin(); file != manifest->DataList.rend(); ++file) {
            if (hasher.Matches(resPath, *file)) continue;
            engine::EngineLog::Warning(
                Format("[HotCandy] md5 验证失败! file: {0} -> {1}", file->Name, resPath));
            complete = false;
            break;
        }
    }
    auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    engine::EngineLog::Info(Format("[HotCandy] 路径: {0} -> 资源{1}完整, 检查耗时 {2} 毫秒", resPath,
                                   complete ? "是" : "不", elapsed.count()));
    return complete;
}

std::optional<ProjectManifest> LoadProjectManifest(const std::string& targetPath) {
    auto text = ResKitUtil::LoadTextFromPath(ProjectManifest::FILE_NAME, targetPath);
    if (!text) return std::nullopt;
    return ProjectManifest::Parse(*text);
}

bool CheckResPathComplete(const std::string& resPath) {
    auto manifest = LoadProjectManifest(resPath);
    return CheckResPathCompleteByManifest(resPath, manifest ? &*manifest : nullptr);
}

}  // namespace zef
