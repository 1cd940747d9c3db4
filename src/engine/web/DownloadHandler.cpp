/*
 * Deliver passes each chunk to ReceiveData and Complete ends the body through Finish; both turn
 * exceptions into a stored error and a false result, so none reaches the caller. The subclasses
 * keep the body in memory, decode it as a texture or stream it to a file.
 */
#include "engine/web/DownloadHandler.h"

#include <stdexcept>

namespace zef::engine {

bool DownloadHandler::Fail(std::string message) {
    mError = std::move(message);
    return false;
}

bool DownloadHandler::Deliver(std::string_view chunk) noexcept {
    try {
        return ReceiveData(chunk);
    } catch (const std::exception& error) {
        return Fail(error.what());
    } catch (...) {
        return Fail("the body could not be taken");
    }
}

bool DownloadHandler::Complete(bool bodyComplete) noexcept {
    bool usable = false;
    try {
        usable = Finish(bodyComplete);
    } catch (const std::exception& error) {
        Fail(error.what());
    } catch (...) {
        Fail("the body could not be processed");
    }
    // Set on failure too: done means finished, and the return value tells whether it worked.
    mDone = true;
    return usable;
}

bool DownloadHandlerBuffer::ReceiveData(std::string_view chunk) {
    // Comparing with the room left avoids overflow in a sum: with a limit of 10 and 8 held, a
    // chunk of 3 exceeds 2 and is refused whole.
    if (chunk.size() > mMaxBytes - mData.size())
        return Fail("the body is larger than the in-memory limit of " + std::to_string(mMaxBytes) + " bytes");
    mData.append(chunk);
    return true;
}

bool DownloadHandlerTexture::Finish(bool bodyComplete) {
    if (!bodyComplete) return true;
    try {
        auto bytes = reinterpret_cast<const std::uint8_t*>(data().data());
        mTexture = std::make_shared<Texture2D>(Texture2D::DecodePng({bytes, data().size()}));
        return true;
    } catch (const std::runtime_error& error) {
        return Fail(error.what());
    }
}

bool DownloadHandlerFile::ReceiveData(std::string_view chunk) {
    try {
        mWriter.Write(chunk);
        return true;
    } catch (const std::runtime_error& error) {
        mWriter.Discard();
        return Fail(error.what());
    }
}

bool DownloadHandlerFile::Finish(bool bodyComplete) {
    // A partial body is dropped without recording an error here, and an existing target stays as
    // it was.
    if (!bodyComplete) {
        mWriter.Discard();
        return true;
    }
    try {
        mWriter.Commit();
        return true;
    } catch (const std::runtime_error& error) {
        mWriter.Discard();
        return Fail(error.what());
    }
}

}  // namespace zef::engine
