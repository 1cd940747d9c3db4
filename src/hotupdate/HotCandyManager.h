#pragma once
// The start-up decision of hot update: whether this run loads the downloaded content ("candy",
// ResKitUtil::CandyPath) or the content that ships with the app. A complete download waiting
// in ResKitUtil::CandyDownPath is moved into the candy folder first (only the files that
// changed), and the folder is proven file by file against its manifest before it is used; a
// device whose candy broke tries once to rescue it. Only builds of package type HotPkg use
// candy, and only while enough storage is free (NativeManager::getPhoneFreeSize).
//
// Main calls CheckStartGame at start-up and in every soft restart, before the resource
// manager starts; the scripts may call everything. Static only, main thread only. The
// platform services (SDKBridge::InitSDK) must be up for a hot-update build.
#include <cstdint>
#include <string>

namespace zef {

// The analytics record of the flow, sent as compact JSON with the members in this order.
struct CandyEventData {
    std::string msg;            // "success", "fail" or "error_candy_version"
    std::string g_res_version;  // the content version concerned
    std::int32_t g_ad_count = 0;
    double g_use_seconds = 0;

    std::string ToJson() const;
};

class HotCandyManager {
  public:
    // Settings store key of the version last moved into the candy folder.
    static constexpr const char* KEY_NOW_CANDY_VERSION = "KEY_NOW_CANDY_VERSION";
    // Set when the rescue of broken candy failed in this process.
    static inline bool isMissCandy = false;

    // Decides the content folder of this run and tells ResKitUtil::InitCandyName.
    static void CheckStartGame();
    // Moves a complete download whose base code is `baseCode` into the candy folder and proves
    // it; on success the download folder is removed and the stored version updated. The old
    // candy's files that the new manifest no longer names are removed; others are kept.
    static bool TryUseCandyDownRes(std::int32_t baseCode);

    // The version stored under KEY_NOW_CANDY_VERSION, or "".
    static std::string GetLastUseResVersion();
    // Stores and saves `resVersion` when it differs from the stored one; true when it did.
    static bool UpdateUseResVersion(const std::string& resVersion);
    static bool IsMissCandy() { return isMissCandy; }
    // More than 300 MB free (logged).
    static bool IsFreeSizeEnough();
};

}  // namespace zef
