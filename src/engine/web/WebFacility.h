#pragma once
// The engine's web facility: runs every web request on one libcurl multi handle, serves
// file:// addresses and Android's package addresses of the streaming-assets folder
// (jar:file://, Application.h) itself, and keeps the cookie store all requests share. It never blocks:
// Pump(), called once per frame on the main thread, moves the transfers on and completes the
// requests that have ended. Sending a request hooks Pump() into the frames of the current
// Player (once per player); without a player the caller pumps. Completion callbacks (routines resuming,
// scripts) run inside Pump() but only after libcurl has returned, so they may send, abort or dispose
// requests.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/web/WebRequest.h"

namespace zef::engine {

class WebFacility {
  public:
    // The facility that WebRequest::SendWebRequest() uses.
    static WebFacility& Instance();

    WebFacility();
    // Running requests are aborted without completing their operations (nobody is left to
    // tell); their file handlers remove their temporary files.
    ~WebFacility();
    WebFacility(const WebFacility&) = delete;
    WebFacility& operator=(const WebFacility&) = delete;

    std::shared_ptr<WebRequestAsyncOperation> Send(const std::shared_ptr<WebRequest>& request);
    void Pump();
    std::size_t runningCount() const;

    // Certificate authorities for TLS peer checks of later requests (tests use a file with
    // their own self-signed certificate); empty means the system's store.
    void SetCaFile(std::filesystem::path file) { mCaFile = std::move(file); }

    void ClearCookies();
    // Removes the cookies that would be sent to the host of `url`.
    void ClearCookies(const std::string& url);
    // The cookies kept, one line each in the Netscape cookie file format.
    std::vector<std::string> CookieLines() const;

  private:
    friend class WebRequest;
    struct Transfer;
    struct Curl;

    void HookIntoCurrentPlayer();

    void StartCurl(Transfer& transfer);
    void StartFile(Transfer& transfer, const std::string& path);
    void ServeFiles();
    void CollectCurlResults();
    void Finish(Transfer& transfer, WebRequestResult result, std::string error);
    void Abort(WebRequest& request);
    void RunCompletions();

    std::unique_ptr<Curl> mCurl;
    std::vector<std::unique_ptr<Transfer>> mTransfers;
    std::vector<std::shared_ptr<WebRequestAsyncOperation>> mCompleted;
    std::filesystem::path mCaFile;
    // Frame hooks reach the facility through mSelf, so none calls it once it is gone;
    // mPlayerHook expires when the hooked player destroys its hooks.
    std::shared_ptr<WebFacility*> mSelf;
    std::weak_ptr<void> mPlayerHook;
    const void* mHookedPlayer = nullptr;
};

}  // namespace zef::engine
