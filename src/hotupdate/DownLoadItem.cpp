#include "hotupdate/DownLoadItem.h"

#include <stdexcept>

#include "engine/app/ContainedName.h"
#include "util/Format.h"

namespace zef {

namespace {

// A leading backslash is refused too: it would be a root on the platforms that use it.
bool StaysInsideItsFolder(const std::string& fileName) {
    return engine::IsContainedName(fileName) && !fileName.starts_with('\\');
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
