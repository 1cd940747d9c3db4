#include "hotupdate/DownLoadItem.h"

#include <filesystem>
#include <stdexcept>

#include "util/Format.h"

namespace zef {

namespace {

bool StaysInsideItsFolder(const std::string& fileName) {
    std::filesystem::path name(fileName);
    if (name.is_absolute() || fileName.starts_with('/') || fileName.starts_with('\\')) return false;
    for (const auto& part : name) {
        if (part == "..") return false;
    }
    return true;
}

engine::Routine WaitOneFrame() {
    co_await engine::NextFrame{};
}

}  // namespace

DownLoadItem::DownLoadItem(const std::string& url, const std::string& fileName, const std::string& savePath)
    : m_Url(Format("{0}/{1}", url, fileName)),
      m_SavePath(savePath),
      m_FileName(fileName),
      m_SaveFilePath(Format("{0}/{1}", savePath, fileName)) {
    if (!StaysInsideItsFolder(fileName)) {
        throw std::invalid_argument("download file name must stay inside its folder: \"" + fileName + "\"");
    }
}

engine::Routine DownLoadItem::Download(Callback) {
    return WaitOneFrame();
}

}  // namespace zef
