#pragma once
// One download of DownLoadManager: where from, where to, the digest to prove it by and how
// far it has got. Plain data, owned by the download routine.
#include <string>

namespace zef {

enum class EnumDownloadStatus : int { Wait = 0, Downloading = 1, Success = 2, Fail = 3 };

class FileDownloadItem {
  public:
    FileDownloadItem(std::string url, std::string savePath, std::string checkMd5)
        : url(std::move(url)), savePath(std::move(savePath)), checkMd5(std::move(checkMd5)) {}

    // Kilobytes; a fixed estimate, never measured.
    double GetFileSizeK() const { return fileSize; }
    double GetFileSizeM() const { return fileSize / 1024; }

    std::string url;
    std::string savePath;
    double fileSize = 1024;
    // 32 lower-case hexadecimal digits; empty means the file is not proven.
    std::string checkMd5;
    EnumDownloadStatus downStatus = EnumDownloadStatus::Wait;
};

}  // namespace zef
