/*
 * Works out the folders and names used to find content, and reads text files and the resource
 * configuration from them. The archive folder follows isCandyRes, the one piece of state here that
 * changes the paths, and BundleName2Url builds on it. Configuration loading runs in layers:
 * LoadResConfig calls LoadResConfigData, which gets its text from LoadTextFromPath, and an empty
 * optional from a lower layer is passed up as an empty result.
 */
#include "res/ResKitUtil.h"

#include <fstream>
#include <iterator>

#include "engine/log/EngineLog.h"
#include "util/BuildConfig.h"
#include "res/ContentHost.h"
#include "res/ContentPath.h"
#include "util/Format.h"

namespace zef {

namespace {

// An empty part would match at every position and erase nothing, so the loop would never end. The
// search resumes where the last match was cut out, so adjacent copies go too: taking "ab" out of
// "ababc" gives "abc", then "c".
void RemoveAll(std::string& text, std::string_view part) {
    if (part.empty()) return;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

// "a/b.json" -> "a/b": only the last part's extension goes.
std::string WithoutExtension(const std::string& fileName) {
    size_t dot = fileName.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/c" has its dot at 1 and its slash at
    // 3, and stays whole.
    size_t slash = fileName.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return fileName;
    return fileName.substr(0, dot);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk, with no line-end conversion.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes an empty text count as a missing one, so that both sources in LoadTextFromPath report the
// two cases alike.
std::optional<std::string> NonEmpty(std::optional<std::string> text) {
    if (text && text->empty()) return std::nullopt;
    return text;
}

}  // namespace

std::string ResKitUtil::DefaultABPath() {
    return ContentHost::StreamingAssetsPath();
}

std::string ResKitUtil::CandyPath() {
    return *CombineContentPath(ContentHost::PersistentDataPath(), HOT_CANDY);
}

std::string ResKitUtil::LoadABPath() {
    return isCandyRes ? CandyPath() : DefaultABPath();
}

std::string ResKitUtil::CandyDownPath() {
    // The suffix joins the folder name itself, giving ".../candy_down", a sibling that LoadABPath
    // never returns.
    return CandyPath() + "_down";
}

void ResKitUtil::InitCandyName(bool isCandy) {
    // Set before the log line, because LoadABPath reads the flag.
    isCandyRes = isCandy;
    if (BuildConfig::Instance()->debug)
        engine::EngineLog::Info(Format("[HotCandy] load ab from: {0} {1}", isCandyRes, LoadABPath()));
}

std::string ResKitUtil::COPY_CACHE_ROOT_FOLDER() {
    return Format("{0}/CopyCache", ContentHost::PersistentDataPath());
}

std::string ResKitUtil::BundleName2Url(std::string_view name) {
    return CombineContentPath(LoadABPath(), name).value_or("");
}

std::string ResKitUtil::BundleUrl2Name(std::string url) {
    RemoveAll(url, DefaultABPath() + "/");
    RemoveAll(url, ContentHost::PersistentDataPath() + "/");
    return url;
}

std::string ResKitUtil::GetPackageName(std::string_view fileName) {
    // The first slash decides, and it is tested before the extension: "ui/a/common.bytes" gives
    // "ui", not "common".
    size_t slash = fileName.find('/');
    if (slash != std::string_view::npos) return std::string(fileName.substr(0, slash));
    constexpr std::string_view kTableExtension = ".bytes";
    if (fileName.ends_with(kTableExtension)) {
        std::string name(fileName);
        RemoveAll(name, kTableExtension);
        return name;
    }
    return DEFAULT_GROUP;
}

std::optional<std::string> ResKitUtil::LoadTextFromPath(const std::string& fileName,
                                                        const std::string& fromPath) {
    // The streaming-assets folder is recognised only by an exact match; a path below it is read as
    // an ordinary file.
    if (fromPath.empty() || fromPath == DefaultABPath()) {
        std::optional<std::string> text;
        if (engine::IsContainedName(fileName))
            text = NonEmpty(ContentHost::LoadBuiltinText(WithoutExtension(fileName)));
        if (!text)
            engine::EngineLog::Info(
                Format("[ResKitUtil] not found file: {0}/{1}!!!", DefaultABPath(), fileName));
        return text;
    }
    // A name that cannot be combined with the folder leaves path empty, so nothing is read and the
    // log line falls back to the plain joined text.
    auto path = CombineContentPath(fromPath, fileName);
    std::optional<std::string> text = path ? NonEmpty(ReadWholeFile(*path)) : std::nullopt;
    if (!text)
        engine::EngineLog::Info(
            Format("[ResKitUtil] not found file: {0}!!!", path.value_or(fromPath + "/" + fileName)));
    return text;
}

std::optional<ResConfigData> ResKitUtil::LoadResConfigData(const std::string& targetPath) {
    auto text = LoadTextFromPath(std::string(ResConfig::RES_CONFIG_NAME) + ".json", targetPath);
    // LoadTextFromPath has already logged the file name by now; this second line adds the folder
    // that was asked for.
    if (!text) {
        engine::EngineLog::Info(Format("LoadResConfig ! file: {0} 不存在!!!", targetPath));
        return std::nullopt;
    }
    auto data = ResConfigData::Parse(*text);
    if (!data)
        engine::EngineLog::Info(
            Format("LoadResConfig file: {0} 格式化转换错误!!!不应该出现的情况!!!", targetPath));
    return data;
}

std::optional<ResConfig> ResKitUtil::LoadResConfig(const std::string& targetPath) {
    auto data = LoadResConfigData(targetPath);
    if (!data) return std::nullopt;
    return ResConfig(*data);
}

}  // namespace zef
