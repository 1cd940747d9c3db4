#pragma once
// One fetch of the seed CDN's version file. Versions makes one per run and sends it once;
// the object must be held by a shared pointer, which the routine keeps for its lifetime.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/routine/Routine.h"
#include "seed/Versions.h"

namespace zef::seed {

class VersionRequest : public std::enable_shared_from_this<VersionRequest> {
  public:
    enum class VersionRequestStatus : std::int32_t { None = 0, Downloading = 1, Success = 2, Failed = 3 };
    using Callback = std::function<void(VersionRequest&)>;

    static constexpr int kTimeoutSeconds = 30;

    // GETs URL(), then calls `callback` with this request. A body that is not a version file
    // still counts as Success, but leaves Virsion empty (the failure is logged).
    zef::engine::Routine SendRequest(Callback callback);

    bool IsDone() const {
        return Status == VersionRequestStatus::Success || Status == VersionRequestStatus::Failed;
    }
    // The server version file of the settings in force.
    static std::string URL();

    VersionRequestStatus Status = VersionRequestStatus::None;
    std::optional<VersionManifest> Virsion;
    float Progress = 0;
    std::string Text;
    std::string Error;

  private:
    static zef::engine::Routine Run(std::shared_ptr<VersionRequest> self, Callback callback);
    void ReadManifest();
};

}  // namespace zef::seed
