#pragma once
// The script face of web requests, the HTTP request service and the download manager:
//   Host.Engine.WebRequest (+ UploadHandlerRaw, DownloadHandler, DownloadHandlerBuffer and
//   the WebRequestResult enumeration), Host.HttpManager, Host.DownLoadManager,
//   Host.DownLoadItem, Host.DownLoadAsset, Host.FileDownloadItem, Host.EnumDownloadStatus,
//   the content manifest Host.ProjectManifest with its entries Host.FileData, and the build's
//   facts Host.BuildConfig (with Host.PackageType).
// Called once at start-up by the host's export registration, before any runtime is made.
namespace zef::lua {
class BindingRegistry;
}

namespace zef {

void RegisterDownLoadExports(lua::BindingRegistry& registry);

}  // namespace zef
