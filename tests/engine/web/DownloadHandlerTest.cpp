/*
 * Checks where the body of an answer ends up: in a file, in memory, in a decoded picture or in a
 * handler that throws. Requests are sent to a test server, to file addresses or to a local nginx,
 * and pumped until they end. The tests then look at the result, the error text and the handler's
 * contents. For file downloads they also count the entries of a temporary folder, so a partial
 * file left behind is noticed whatever its name is.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "WebTestSupport.h"
#include "support/Nginx.h"
#include "support/TempDir.h"

namespace zef::engine::test {
namespace {

using ::testing::HasSubstr;
using zef::test::ReadFile;
using zef::test::TempDir;

// Starts from a plain request and sets the handler itself, so the body goes to the path and not
// into a memory buffer.
std::shared_ptr<WebRequest> GetToFile(const std::string& url, const std::filesystem::path& path) {
    auto request = WebRequest::Create(url);
    request->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(path));
    return request;
}

std::size_t EntriesIn(const std::filesystem::path& folder) {
    // The empty braces become a default iterator, which marks the end of a directory. Files and
    // folders both count, but not the contents of subfolders.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// The pattern repeats after 251 bytes, a prime, so it does not line up with blocks of 1024 or 4096
// bytes and a shifted or repeated block shows. Index 250 gives 250, 251 gives 0 and 256 gives 5.
char PatternByte(std::uint64_t index) {
    return static_cast<char>(index % 251);
}

TEST_F(WebTest, LargeBodyStreamsToTheFile) {
    TempDir folder;
    constexpr std::uint64_t kSize = 60'000'000;
    auto request = GetToFile(Url("/bytes/" + std::to_string(kSize)), folder / "big.bin");
    RunToEnd(facility, request);
    ASSERT_EQ(request->result(), WebRequestResult::Success) << request->error();
    ASSERT_EQ(std::filesystem::file_size(folder / "big.bin"), kSize);
    EXPECT_EQ(EntriesIn(folder.path()), 1u) << "no temporary file is left";
    std::ifstream in(folder / "big.bin", std::ios::binary);
    // Samples the first byte, one in the middle and the last, instead of reading all 60 million.
    for (std::uint64_t offset : {std::uint64_t{0}, std::uint64_t{12'345'678}, kSize - 1}) {
        in.seekg(static_cast<std::streamoff>(offset));
        // get() returns 0 to 255, while a plain char may be negative, so the expected byte is made
        // unsigned first. At offset 12,345,678 it is 243, which a signed char would hold as -13.
        EXPECT_EQ(in.get(), static_cast<unsigned char>(PatternByte(offset))) << offset;
    }
}

TEST_F(WebTest, FailedDownloadsNeverTouchTheTargetName) {
    TempDir folder;
    for (const char* path : {"/close-mid-body", "/bad-chunked", "/status/404", "/hang"}) {
        SCOPED_TRACE(path);
        // The old file is written again for each case, so each one starts with exactly one known
        // entry in the folder.
        auto target = folder.Write("kept.txt", "old contents");
        auto request = GetToFile(Url(path), target);
        // The limit of one second is what ends the address that never answers; without it that
        // case would not finish.
        request->SetTimeout(1);
        RunToEnd(facility, request);
        EXPECT_NE(request->result(), WebRequestResult::Success);
        EXPECT_EQ(ReadFile(target), "old contents");
        EXPECT_EQ(EntriesIn(folder.path()), 1u);
    }
}

// An answer that never ends (or claims 10^12 bytes) is cut at the buffer's cap instead of
// filling the memory, and ends once with a clear error.
TEST_F(WebTest, InMemoryBodiesStopAtTheirCap) {
    auto request = WebRequest::Create(Url("/bytes/1000000000000"));
    auto buffer = std::make_shared<DownloadHandlerBuffer>();
    // 1 << 20 is 1,048,576, the number the error text below must name.
    buffer->SetMaxBytes(1 << 20);
    request->SetDownloadHandler(buffer);
    EXPECT_EQ(RunToEnd(facility, request), 1);
    EXPECT_EQ(request->result(), WebRequestResult::DataProcessingError);
    EXPECT_THAT(request->error(), HasSubstr("larger than the in-memory limit of 1048576 bytes"));
    EXPECT_LE(buffer->data().size(), std::size_t{1} << 20);
    EXPECT_EQ(DownloadHandlerBuffer().DefaultMaxBytes(), DownloadHandlerBuffer::kDefaultMaxBytes);
}

// What a handler throws (here the allocation failure of a full memory) never crosses
// libcurl's callbacks: the transfer fails and completes once.
class ThrowingHandler : public DownloadHandler {
  protected:
    bool ReceiveData(std::string_view) override { throw std::bad_alloc(); }
    // Reports success, so the failure the test sees can only come from the exception above.
    bool Finish(bool) override { return true; }
};

TEST_F(WebTest, AHandlerThatThrowsFailsItsTransferOnce) {
    auto request = WebRequest::Create(Url("/bytes/100000"));
    request->SetDownloadHandler(std::make_shared<ThrowingHandler>());
    EXPECT_EQ(RunToEnd(facility, request), 1);
    EXPECT_EQ(request->result(), WebRequestResult::DataProcessingError);
    EXPECT_THAT(request->error(), HasSubstr("bad_alloc"));
}

TEST_F(WebTest, FileHandlerReportsAFolderItCannotWriteTo) {
    TempDir folder;
    // The folder "missing" is not there, and the handler must report that instead of creating it.
    // The request itself would have succeeded.
    auto request = GetToFile(Url("/status/200"), folder / "missing" / "file.txt");
    EXPECT_EQ(RunToEnd(facility, request), 1);
    EXPECT_EQ(request->result(), WebRequestResult::DataProcessingError);
    EXPECT_THAT(request->error(), HasSubstr("Cannot create a file beside"));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(WebTest, AbortingAFileDownloadRemovesItsTemporaryFile) {
    TempDir folder;
    auto request = GetToFile(Url("/drip?chunks=100&delay=0.02"), folder / "partial.bin");
    // Pumps until the first bytes have arrived, so that the abort meets a download that is really
    // under way. The count follows the abort with no pump between, so the file must be removed
    // within the call.
    facility.Send(request);
    while (request->downloadedBytes() == 0) facility.Pump();
    request->Abort();
    EXPECT_EQ(EntriesIn(folder.path()), 0u);
}

TEST_F(WebTest, TextureHandlerDecodesPng) {
    auto picture = WebRequest::GetTexture(Url("/png/3x2"));
    RunToEnd(facility, picture);
    ASSERT_EQ(picture->result(), WebRequestResult::Success) << picture->error();
    auto texture = dynamic_cast<DownloadHandlerTexture&>(*picture->downloadHandler()).texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(texture->height, 2);
    ASSERT_EQ(texture->pixels.size(), 3u * 2u * 4u);
    // Row 1, column 2 of a picture 3 wide, with 4 bytes per pixel: (1 * 3 + 2) * 4 = 20, the start
    // of the last 4 of its 24 bytes.
    const std::uint8_t* lastPixel = &texture->pixels[(1 * 3 + 2) * 4];
    EXPECT_EQ(std::vector<int>(lastPixel, lastPixel + 4), (std::vector<int>{2, 1, 7, 255}));

    // The transfer succeeds but its body is text, so the decoding is what fails. With the 404
    // further down, the status decides the result and no texture is made.
    auto notPicture = WebRequest::GetTexture(Url("/status/200"));
    RunToEnd(facility, notPicture);
    EXPECT_EQ(notPicture->result(), WebRequestResult::DataProcessingError);
    EXPECT_THAT(notPicture->error(), HasSubstr("PNG"));

    auto missing = WebRequest::GetTexture(Url("/status/404"));
    RunToEnd(facility, missing);
    EXPECT_EQ(missing->result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(dynamic_cast<DownloadHandlerTexture&>(*missing->downloadHandler()).texture(), nullptr);
}

TEST(WebFileUrlTest, FilesAreServedOnALaterPump) {
    TempDir folder;
    // 3 MiB and 17 bytes, so a copy made in blocks of a power of two such as 64 KiB ends with a
    // short block that must not be lost or padded.
    std::string big(3 * 1024 * 1024 + 17, 'q');
    folder.Write("a file.txt", "hello file");
    folder.Write("big.bin", big);
    WebFacility facility;

    // The file on disk has a space in its name, so it is found only if %20 is decoded.
    auto small = WebRequest::Get("file://" + (folder / "a%20file.txt").string());
    auto operation = facility.Send(small);
    EXPECT_FALSE(operation->isDone()) << "never completes inside the send";
    PumpUntilDone(facility, *small);
    EXPECT_EQ(small->result(), WebRequestResult::Success) << small->error();
    EXPECT_EQ(small->responseCode(), 200);
    EXPECT_EQ(dynamic_cast<DownloadHandlerBuffer&>(*small->downloadHandler()).text(), "hello file");

    auto copy = GetToFile("file://" + (folder / "big.bin").string(), folder / "copy.bin");
    RunToEnd(facility, copy);
    EXPECT_EQ(copy->result(), WebRequestResult::Success) << copy->error();
    EXPECT_EQ(ReadFile(folder / "copy.bin"), big);

    // A file that does not exist, a folder and an address without a path must all end as
    // connection errors with a message.
    for (std::string url : {"file://" + (folder / "none.txt").string(), "file://" + folder.path().string(),
                            std::string("file://")}) {
        SCOPED_TRACE(url);
        auto missing = WebRequest::Get(url);
        EXPECT_EQ(RunToEnd(facility, missing), 1);
        EXPECT_EQ(missing->result(), WebRequestResult::ConnectionError);
        EXPECT_FALSE(missing->error().empty());
    }
}

TEST(WebNginxTest, PlainFilesFromNginx) {
    TempDir root;
    std::string content;
    for (int i = 0; i < 300'000; ++i) content.push_back(PatternByte(static_cast<std::uint64_t>(i)));
    for (int i = 0; i < 20; ++i) root.Write("files/f" + std::to_string(i) + ".bin", content);
    zef::test::Nginx nginx(root.path());
    WebFacility facility;

    std::vector<std::shared_ptr<WebRequest>> requests;
    // All twenty are sent before the first pump, so they are in flight together. Pumping for one
    // request also moves the others on.
    for (int i = 0; i < 20; ++i) {
        requests.push_back(WebRequest::Get(nginx.Url("/files/f" + std::to_string(i) + ".bin")));
        facility.Send(requests.back());
    }
    for (auto& request : requests) {
        PumpUntilDone(facility, *request);
        ASSERT_EQ(request->result(), WebRequestResult::Success) << request->error();
        EXPECT_EQ(dynamic_cast<DownloadHandlerBuffer&>(*request->downloadHandler()).data(), content);
        EXPECT_EQ(request->GetResponseHeader("content-length"), "300000");
    }

    // The answer to HEAD has headers but no body, so nothing is downloaded although the file holds
    // 300,000 bytes.
    auto head = WebRequest::Create(nginx.Url("/files/f0.bin"), "HEAD");
    RunToEnd(facility, head);
    EXPECT_EQ(head->responseCode(), 200);
    EXPECT_EQ(head->downloadedBytes(), 0u);

    auto missing = WebRequest::Get(nginx.Url("/files/none.bin"));
    RunToEnd(facility, missing);
    EXPECT_EQ(missing->result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(missing->responseCode(), 404);
}

}  // namespace
}  // namespace zef::engine::test
