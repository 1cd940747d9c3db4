#include "hotupdate/ProvenFileHandler.h"

namespace zef {

ProvenFileHandler::ProvenFileHandler(std::filesystem::path target, bool keepText, std::uint64_t maxBytes)
    // Downloads are proven by digest before use, so a system crash costs a download, not
    // correctness; syncing each file would cost more than the transfer.
    : mWriter(std::move(target), engine::Durability::RenameOnly), mKeepText(keepText), mMaxBytes(maxBytes) {}

void ProvenFileHandler::MakeFolder() const {
    const std::filesystem::path folder = mWriter.target().parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
}

bool ProvenFileHandler::ReceiveData(std::string_view chunk) {
    if (mMaxBytes > 0 && chunk.size() > mMaxBytes - receivedBytes())
        return Fail("the body is longer than the expected " + std::to_string(mMaxBytes) + " bytes");
    if (mKeepText && chunk.size() > engine::DownloadHandlerBuffer::DefaultMaxBytes() - mText.size())
        return Fail("the text is larger than the in-memory limit of " +
                    std::to_string(engine::DownloadHandlerBuffer::DefaultMaxBytes()) + " bytes");
    if (receivedBytes() == 0) MakeFolder();
    mWriter.Write(chunk);
    mMd5.Update(chunk.data(), chunk.size());
    if (mKeepText) mText.append(chunk);
    return true;
}

bool ProvenFileHandler::Finish(bool) {
    mDigest = mMd5.Finish();
    return true;
}

void ProvenFileHandler::Accept() {
    if (receivedBytes() == 0) MakeFolder();  // an empty body still makes an (empty) file
    mWriter.Commit();
}

}  // namespace zef
