#include "hotupdate/ProjectManifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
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

// Reads a manifest text straight into its entries, event by event, without building the JSON
// document first: a document costs about fifteen times the text, the entries about twice.
// The rules are those of the document form: the text must be one object; its "DataList",
// when present, an array of objects whose "Name" and "Md5" are strings and "Size" a number;
// other members are ignored; a repeated member counts as its last value.
class ManifestReader {
  public:
    using string_t = json::string_t;

    ProjectManifest Take() { return std::move(mManifest); }

    bool null() { return Scalar(Kind::Null, 0); }
    bool boolean(bool value) { return Scalar(Kind::Number, value ? 1 : 0); }
    bool number_integer(json::number_integer_t value) { return Scalar(Kind::Number, static_cast<double>(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return Scalar(Kind::Number, static_cast<double>(value)); }
    bool number_float(json::number_float_t value, const string_t&) { return Scalar(Kind::Number, value); }
    bool string(string_t& value) {
        if (mSkipping == 0 && mLevel == Level::Entry && (mKey == "Name" || mKey == "Md5")) {
            (mKey == "Name" ? mEntry.Name : mEntry.Md5) = std::move(value);
            return true;
        }
        return Scalar(Kind::String, 0);
    }
    bool binary(json::binary_t&) { return Scalar(Kind::Null, 0); }
    bool key(string_t& name) {
        if (mSkipping == 0) mKey = std::move(name);
        return true;
    }
    bool start_object(std::size_t) { return Open(true); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        throw ManifestError(std::string("[HotCandy] project manifest is not valid JSON: ") + error.what());
    }

  private:
    enum class Level { Outside, Document, List, Entry };
    enum class Kind { Null, Number, String };

    [[noreturn]] static void Refuse(const std::string& what) { throw ManifestError("[HotCandy] project manifest " + what); }
    bool IsEntryField() const { return mKey == "Name" || mKey == "Md5" || mKey == "Size"; }

    // A value that is not a container, at the current place.
    bool Scalar(Kind kind, double number) {
        if (mSkipping > 0) return true;
        switch (mLevel) {
            case Level::Outside: Refuse("is not a JSON object");
            case Level::Document:
                if (mKey == "DataList") Refuse("DataList is not an array");
                return true;
            case Level::List: Refuse("entry is not an object");
            case Level::Entry:
                if (mKey == "Size" && kind == Kind::Number) mEntry.Size = ToFloat(number);
                else if (IsEntryField()) Refuse("entry has a wrong type for " + mKey);
                return true;
        }
        return true;
    }

    bool Open(bool isObject) {
        if (++mDepth > engine::kMaxJsonDepth) Refuse("is nested too deep");
        if (mSkipping > 0) {
            ++mSkipping;
            return true;
        }
        switch (mLevel) {
            case Level::Outside:
                if (!isObject) Refuse("is not a JSON object");
                mLevel = Level::Document;
                return true;
            case Level::Document:
                if (mKey != "DataList") break;
                if (isObject) Refuse("DataList is not an array");
                mManifest.DataList.clear();
                mLevel = Level::List;
                return true;
            case Level::List:
                if (!isObject) Refuse("entry is not an object");
                mEntry = FileData{};
                mKey.clear();
                mLevel = Level::Entry;
                return true;
            case Level::Entry:
                if (IsEntryField()) Refuse("entry has a wrong type for " + mKey);
                break;
        }
        mSkipping = 1;  // a member nobody reads
        return true;
    }

    bool Close() {
        --mDepth;
        if (mSkipping > 0) {
            --mSkipping;
            return true;
        }
        if (mLevel == Level::Entry) {
            mManifest.DataList.push_back(std::move(mEntry));
            mLevel = Level::List;
        } else if (mLevel == Level::List) {
            mLevel = Level::Document;
        }
        return true;
    }

    ProjectManifest mManifest;
    FileData mEntry;
    std::string mKey;
    Level mLevel = Level::Outside;
    std::size_t mDepth = 0;
    std::size_t mSkipping = 0;  // open containers of a member being skipped
};

// Hashes whole files for one check, reusing one read buffer so that many small files cost
// no more than their open, reads and close.
class FileHasher {
  public:
    // Lowercase hex MD5 of the file; nothing when it cannot be read or is not a regular file
    // (a pipe or a device would never end). Opened without blocking, so a pipe is not waited on.
    std::optional<std::string> Md5(const std::string& path) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return std::nullopt;
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return std::nullopt;
        }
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

void ProjectManifest::RequireReadableSize(std::uintmax_t bytes, const std::string& source) {
    if (bytes <= kMaxBytes) return;
    throw ManifestError(Format("[HotCandy] {0} is {1} bytes; a project manifest may have at most {2} ({3} MB)",
                               source, bytes, kMaxBytes, kMaxBytes >> 20));
}

ProjectManifest ProjectManifest::Parse(std::string_view text) {
    RequireReadableSize(text.size(), "the project manifest");
    ManifestReader reader;
    json::sax_parse(text, &reader);
    return reader.Take();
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
    // A file too large is refused before it is read.
    if (!targetPath.empty() && targetPath != ResKitUtil::DefaultABPath()) {
        if (auto path = CombineContentPath(targetPath, ProjectManifest::FILE_NAME)) {
            std::error_code error;
            const std::uintmax_t bytes = std::filesystem::file_size(*path, error);
            if (!error) ProjectManifest::RequireReadableSize(bytes, *path);
        }
    }
    auto text = ResKitUtil::LoadTextFromPath(ProjectManifest::FILE_NAME, targetPath);
    if (!text) return std::nullopt;
    return ProjectManifest::Parse(*text);
}

bool CheckResPathComplete(const std::string& resPath) {
    auto manifest = LoadProjectManifest(resPath);
    return CheckResPathCompleteByManifest(resPath, manifest ? &*manifest : nullptr);
}

}  // namespace zef
