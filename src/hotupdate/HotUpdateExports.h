#pragma once
// The script face of this folder: web requests, the HTTP request service, the download manager,
//   Host.Engine.WebRequest (+ UploadHandlerRaw, DownloadHandler, DownloadHandlerBuffer and
//   the WebRequestResult enumeration), Host.HttpManager, Host.DownLoadManager,
//   Host.DownLoadItem, Host.DownLoadAsset, Host.FileDownloadItem, Host.EnumDownloadStatus,
//   the content manifest Host.ProjectManifest with its entries Host.FileData (and the
//   manifest checks of Host.ResKitUtil), and the hot-update flow (Host.HotCandyManager,
//   Host.CandyEventData).
// Called once at start-up by the host's export registration, after the resource layer's
// (RegisterResExports), before any runtime is made.
namespace zef::lua {
class BindingRegistry;
}

namespace zef {

void RegisterHotUpdateExports(lua::BindingRegistry& registry);

}  // namespace zef
