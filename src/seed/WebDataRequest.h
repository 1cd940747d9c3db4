#pragma once
// A plain text GET for the game scripts. The scripts make one, start SendRequest (on the
// library's settings component) and read IsDone, Text and Error on later frames. The object
// must be held by a shared pointer, which the routine keeps for its lifetime. Main thread only.
#include <memory>
#include <string>

#include "engine/routine/Routine.h"

namespace zef::seed {

class WebDataRequest : public std::enable_shared_from_this<WebDataRequest> {
  public:
    // GETs `url` limited to `timeoutSeconds`; at the end Text (success) or Error is set and
    // IsDone becomes true.
    zef::engine::Routine SendRequest(std::string url, int timeoutSeconds);

    // True when Error is set: before a request and after a successful one it is not.
    bool HasError() const { return !Error.empty(); }
    const std::string& GetError() const { return Error; }

    float Progress = 0;
    bool IsDone = false;
    std::string URL;
    std::string Text;
    std::string Error;

  private:
    static zef::engine::Routine Run(std::shared_ptr<WebDataRequest> self, int timeoutSeconds);
};

}  // namespace zef::seed
