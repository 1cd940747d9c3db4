#pragma once
// A single file that the scripts download themselves: base address, file name relative to
// it and to the target folder. The scripts run Download() as a routine and poll progress.
// Items are shared objects (make them with std::make_shared): a running download keeps its
// item alive. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/routine/Routine.h"

namespace zef {

class DownLoadItem : public std::enable_shared_from_this<DownLoadItem> {
  public:
    using Callback = std::function<void(std::shared_ptr<DownLoadItem>)>;

    // Refuses (std::invalid_argument) a file name that is absolute or has a ".." part, so
    // the file cannot land outside `savePath`.
    DownLoadItem(const std::string& url, const std::string& fileName, const std::string& savePath);
    virtual ~DownLoadItem() = default;

    const std::string& Url() const { return m_Url; }
    const std::string& SavePath() const { return m_SavePath; }
    const std::string& FileName() const { return m_FileName; }
    const std::string& SaveFilePath() const { return m_SaveFilePath; }
    std::int64_t FileLength() const { return m_FileLength; }
    std::int64_t CurLength() const { return m_CurLength; }
    bool StartDownLoad() const { return m_StartDownLoad; }

    // The base form waits one frame and ends without calling back.
    virtual engine::Routine Download(Callback callback);
    virtual float GetProcess() = 0;
    virtual std::int64_t GetCurLength() = 0;
    virtual void Destory() = 0;

  protected:
    std::string m_Url;
    std::string m_SavePath;
    std::string m_FileName;
    std::string m_SaveFilePath;
    std::int64_t m_FileLength = 0;
    std::int64_t m_CurLength = 0;
    bool m_StartDownLoad = false;
};

}  // namespace zef
