#pragma once
// Download handlers: where the body of a web request goes. A request owns its handler
// (shared, so the caller may keep reading it after disposing the request); the web facility
// feeds it on the main thread while the transfer runs and finishes it exactly once.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Texture2D.h"
#include "engine/web/AtomicFile.h"

namespace zef::engine {

class DownloadHandler {
  public:
    virtual ~DownloadHandler() = default;

    // True once the request has ended and the handler has processed what it received.
    bool isDone() const { return mDone; }
    // Why processing the body failed (a file that could not be written, a broken picture);
    // empty otherwise.
    const std::string& error() const { return mError; }

  protected:
    // A chunk of the body. Returning false stops the transfer; call Fail() first.
    virtual bool ReceiveData(std::string_view chunk) = 0;
    // The request has ended. `bodyComplete` is true when the whole body of a successful
    // answer arrived. Returns false (after Fail()) when the body cannot be used.
    virtual bool Finish(bool bodyComplete) = 0;

    bool Fail(std::string message);

  private:
    friend class WebFacility;
    // What a handler throws (std::bad_alloc included) fails the transfer: nothing may cross
    // libcurl's C callbacks.
    bool Deliver(std::string_view chunk) noexcept;
    bool Complete(bool bodyComplete) noexcept;

    bool mDone = false;
    std::string mError;
};

// Keeps the body in memory. The body is there even for an HTTP error answer. A body larger
// than the handler's cap fails the transfer, so an endless answer cannot fill the memory:
// 64 MB unless SetDefaultMaxBytes() changed the default or SetMaxBytes() this handler's cap.
// Bodies meant for a file go to a file handler instead, which has no cap.
class DownloadHandlerBuffer : public DownloadHandler {
  public:
    static constexpr std::size_t kDefaultMaxBytes = 64u << 20;
    static void SetDefaultMaxBytes(std::size_t bytes) { sDefaultMaxBytes = bytes; }
    static std::size_t DefaultMaxBytes() { return sDefaultMaxBytes; }
    void SetMaxBytes(std::size_t bytes) { mMaxBytes = bytes; }

    const std::string& data() const { return mData; }
    // The body as UTF-8 text: the bytes exactly as they came (a byte-order mark included),
    // so a text saved again hashes like the file the server sent.
    std::string_view text() const { return mData; }

  protected:
    bool ReceiveData(std::string_view chunk) override;
    bool Finish(bool) override { return true; }

  private:
    static inline std::size_t sDefaultMaxBytes = kDefaultMaxBytes;
    std::string mData;
    std::size_t mMaxBytes = sDefaultMaxBytes;
};

// Decodes a PNG body into a texture when the answer was successful.
class DownloadHandlerTexture : public DownloadHandlerBuffer {
  public:
    // The picture, or null before a successful decode.
    std::shared_ptr<Texture2D> texture() const { return mTexture; }

  protected:
    bool Finish(bool bodyComplete) override;

  private:
    std::shared_ptr<Texture2D> mTexture;
};

// Keeps the bytes of an asset archive for the archive loader, which opens them later. An
// archive is the content's own file, usually read from the app's package, and may be far
// larger than other bodies: its cap is 1 GB.
class DownloadHandlerArchive : public DownloadHandlerBuffer {
  public:
    static constexpr std::size_t kMaxArchiveBytes = std::size_t{1} << 30;
    DownloadHandlerArchive() { SetMaxBytes(kMaxArchiveBytes); }
};

// Streams the body to a file without holding it in memory. The bytes go to a temporary name
// in the target's folder, which is synced and renamed into place only when a successful
// answer arrived whole; otherwise it is removed, so the target name never holds a half file
// (an existing file there stays untouched). The folder must exist.
class DownloadHandlerFile : public DownloadHandler {
  public:
    explicit DownloadHandlerFile(std::filesystem::path path) : mWriter(std::move(path)) {}

    const std::filesystem::path& path() const { return mWriter.target(); }
    std::uint64_t writtenBytes() const { return mWriter.writtenBytes(); }

  protected:
    bool ReceiveData(std::string_view chunk) override;
    bool Finish(bool bodyComplete) override;

  private:
    AtomicFileWriter mWriter;
};

}  // namespace zef::engine
