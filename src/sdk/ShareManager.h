#pragma once
// Sharing: no operations yet. The registry still makes one per platform, so scripts find the
// field filled on every platform.
namespace zef {

class ShareManager {
  public:
    virtual ~ShareManager() = default;
};
class ShareManager_Android : public ShareManager {};
class ShareManager_iOS : public ShareManager {};

}  // namespace zef
