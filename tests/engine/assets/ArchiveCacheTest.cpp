/*
 * Archives fetched by a web request are kept on disk by name and version, and later requests for
 * the same pair read the kept copy. ArchiveWebRequest::Get picks the cached file or the source
 * address, the request runs while the facility is pumped, and GetContent then gives the archive or
 * null. What arrives is checked before it is kept, and a cached copy that fails is removed. The
 * data path must be set before the cache is used, which the fixture does with a temporary folder
 * for each test.
 */
#include "engine/assets/ArchiveCache.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "AssetTestKit.h"
#include "engine/app/Application.h"
#include "engine/assets/ArchiveWebRequest.h"
#include "engine/assets/AssetKinds.h"
#include "engine/web/WebFacility.h"
#include "engine/web/WebRequestAsyncOperation.h"

namespace zef::engine::test {
namespace {

// Mixes small and capital digits: both are read, and ToString writes small ones.
const Hash128 kVersionA = Hash128::Parse("0123456789abcdef0123456789ABCDEF");
const Hash128 kVersionB = Hash128::Parse("ffffffffffffffffffffffffffffffff");

class ArchiveCacheTest : public ::testing::Test {
  protected:
    // Gives the cache a folder of its own, so a test finds nothing there that it didn't store. The
    // temporary folder is a member and so exists before SetUp.
    void SetUp() override { Application::SetPersistentDataPath((dir / "data").string()); }
    void TearDown() override { Application::Reset(); }

    // Sends and pumps the facility until the request ends.
    static void Run(const std::shared_ptr<WebRequest>& request) {
        auto operation = request->SendWebRequest();
        // The limit turns a request that never ends into a failure where an open loop would hang.
        for (int i = 0; i < 1000 && !operation->isDone(); ++i) WebFacility::Instance().Pump();
        // ASSERT leaves just this function, not the test that called it, so the test goes on to
        // its own checks.
        ASSERT_TRUE(operation->isDone());
    }

    std::string FileUrl(const std::filesystem::path& path) { return "file://" + path.string(); }

    zef::test::TempDir dir;
};

TEST_F(ArchiveCacheTest, HashesParseFromThirtyTwoHexDigitsOnly) {
    EXPECT_EQ(kVersionA.ToString(), "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(kVersionA.isValid());
    // Empty, too short, 32 characters ending in a "g", and 33 digits. A bad text gives an invalid
    // hash, not an exception.
    for (const char* bad :
         {"", "0123", "0123456789abcdef0123456789abcdeg", "0123456789abcdef0123456789abcdef0"}) {
        EXPECT_FALSE(Hash128::Parse(bad).isValid()) << bad;
    }
}

TEST_F(ArchiveCacheTest, StoresVersionsAndClearsOthersOrAll) {
    ArchiveCache::Store("ui.zip", kVersionA, "a");
    ArchiveCache::Store("ui.zip", kVersionB, "b");
    // Shares version B with ui.zip, to show that clearing one name leaves the same version under
    // another name alone.
    ArchiveCache::Store("other.zip", kVersionB, "o");
    EXPECT_EQ(ArchiveCache::GetCachedVersions("ui.zip").size(), 2u);
    EXPECT_EQ(zef::test::ReadFile(*ArchiveCache::CachedPath("ui.zip", kVersionA)), "a");

    // The result counts the versions removed: B goes and A, the one named, stays.
    EXPECT_EQ(ArchiveCache::ClearOtherCachedVersions("ui.zip", kVersionA), 1);
    EXPECT_EQ(ArchiveCache::GetCachedVersions("ui.zip"), std::vector<Hash128>{kVersionA});
    EXPECT_TRUE(ArchiveCache::ClearAllCachedVersions("ui.zip"));
    EXPECT_TRUE(ArchiveCache::GetCachedVersions("ui.zip").empty());
    EXPECT_TRUE(ArchiveCache::CachedPath("other.zip", kVersionB).has_value());
    // The name becomes part of a path in the cache, so an empty one, the parent folder and names
    // with a slash are refused.
    for (const char* bad : {"", "..", "a/b", "/abs"}) {
        EXPECT_THROW(ArchiveCache::Store(bad, kVersionA, "x"), std::invalid_argument) << bad;
    }
}

TEST_F(ArchiveCacheTest, VersionedRequestStoresTheArchiveAndLaterReadsTheCache) {
    const auto source = MakeZip(dir, "ui.zip", {{"hello.txt", "hello"}});
    // A checksum of 0 asks for no checksum test.
    auto first = ArchiveWebRequest::Get(FileUrl(source), kVersionA, 0);
    Run(first);
    auto archive = ArchiveWebRequest::GetContent(*first);
    ASSERT_NE(archive, nullptr) << first->error();
    EXPECT_EQ(archive->LoadAsset<TextAsset>("hello")->text(), "hello");
    ASSERT_TRUE(ArchiveCache::CachedPath("ui.zip", kVersionA).has_value());

    std::filesystem::remove(source);  // the second request must not need it
    auto second = ArchiveWebRequest::Get(FileUrl(source), kVersionA, 0);
    // The choice falls in Get, before anything is sent: the address already points into the cache.
    EXPECT_EQ(second->url(), FileUrl(*ArchiveCache::CachedPath("ui.zip", kVersionA)));
    Run(second);
    ASSERT_NE(ArchiveWebRequest::GetContent(*second), nullptr) << second->error();

    // Without a version the cache isn't consulted, so the same address now fails, its file being
    // gone.
    auto unversioned = ArchiveWebRequest::Get(FileUrl(source));
    Run(unversioned);
    EXPECT_EQ(ArchiveWebRequest::GetContent(*unversioned), nullptr);
    EXPECT_EQ(unversioned->result(), WebRequestResult::ConnectionError);
}

TEST_F(ArchiveCacheTest, CrcMismatchOrBrokenBodyFailsAndStoresNothing) {
    const auto source = MakeZip(dir, "ui.zip", {{"hello.txt", "hello"}});
    const std::string bytes = zef::test::ReadFile(source);
    // Taken over the bytes of the whole archive file, not over an entry inside it.
    const auto crc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));

    // The archive is good and the expected checksum is one off, so the checksum alone keeps it out
    // of the cache.
    auto wrongCrc = ArchiveWebRequest::Get(FileUrl(source), kVersionA, crc + 1);
    Run(wrongCrc);
    EXPECT_EQ(wrongCrc->result(), WebRequestResult::DataProcessingError);
    EXPECT_NE(wrongCrc->error().find("CRC check failed for the asset archive ui.zip"), std::string::npos);
    EXPECT_FALSE(ArchiveCache::CachedPath("ui.zip", kVersionA).has_value());

    auto rightCrc = ArchiveWebRequest::Get(FileUrl(source), kVersionA, crc);
    Run(rightCrc);
    EXPECT_NE(ArchiveWebRequest::GetContent(*rightCrc), nullptr) << rightCrc->error();

    const auto text = dir.Write("broken.zip", "not an archive");
    // No checksum is asked for here, so the failure comes from the body, which can't be opened as
    // an archive.
    auto broken = ArchiveWebRequest::Get(FileUrl(text), kVersionB, 0);
    Run(broken);
    EXPECT_EQ(broken->result(), WebRequestResult::DataProcessingError);
    EXPECT_NE(broken->error().find("asset archive broken.zip"), std::string::npos) << broken->error();
    EXPECT_FALSE(ArchiveCache::CachedPath("broken.zip", kVersionB).has_value());
}

TEST_F(ArchiveCacheTest, BrokenCachedVersionIsRemovedSoTheNextRequestDownloads) {
    const auto source = MakeZip(dir, "ui.zip", {{"hello.txt", "hello"}});
    // Store writes the bytes without looking at them, which lets the test plant a damaged copy.
    ArchiveCache::Store("ui.zip", kVersionA, "damaged on disk");
    // The source is intact, yet this request fails: it reads the cached copy and doesn't fall back
    // to the source. The failure removes the copy, so the next Get finds none and goes to the
    // source.
    auto fromCache = ArchiveWebRequest::Get(FileUrl(source), kVersionA, 0);
    Run(fromCache);
    EXPECT_EQ(fromCache->result(), WebRequestResult::DataProcessingError);
    EXPECT_FALSE(ArchiveCache::CachedPath("ui.zip", kVersionA).has_value());

    auto again = ArchiveWebRequest::Get(FileUrl(source), kVersionA, 0);
    Run(again);
    EXPECT_NE(ArchiveWebRequest::GetContent(*again), nullptr) << again->error();
}

TEST_F(ArchiveCacheTest, AKeyNamesTheCacheFolderAndItsProofDecidesWhatIsKept) {
    const auto source = MakeZip(dir, "ui.zip", {{"hello.txt", "hello"}});
    // The refused round comes first, so the second starts with nothing in the cache and has to
    // fetch the archive itself.
    for (const bool genuine : {false, true}) {
        SCOPED_TRACE(genuine ? "genuine" : "not genuine");
        // The key brings its own cache name, "ui", which replaces the file name of the address.
        // Its function is the proof, here a fixed answer, and a refusal means neither content nor
        // a cached copy.
        auto request = ArchiveWebRequest::Get(
            FileUrl(source),
            ArchiveCacheKey{"ui", kVersionA, [genuine](std::string_view) { return genuine; }}, 0);
        Run(request);
        EXPECT_EQ(ArchiveWebRequest::GetContent(*request) != nullptr, genuine) << request->error();
        EXPECT_EQ(ArchiveCache::CachedPath("ui", kVersionA).has_value(), genuine);
        EXPECT_FALSE(ArchiveCache::CachedPath("ui.zip", kVersionA).has_value());
    }
}

// A key whose version is the file's digest proves the archive without inflating it (a few
// megabytes of archive can hold gigabytes); a damaged entry then fails when it is read.
TEST_F(ArchiveCacheTest, ADigestKeyProvesWithoutInflatingAndEntriesAreCheckedWhenRead) {
    const auto source = MakeZip(dir, "ui.zip", {{"hello.txt", std::string(4096, 'h')}});
    std::string bytes = zef::test::ReadFile(source);
    // A zip entry starts with 30 fixed bytes and then its name, 9 bytes for hello.txt. Without an
    // extra field the data begins at byte 39, and this flips bits in byte 41. The directory at the
    // end of the file is untouched, so the archive can still be opened.
    bytes[30 + 9 + 2] ^= 0x5a;  // inside the entry's data, after its local header and name
    dir.Write("ui.zip", bytes);

    // The two requests use different versions, so neither can be answered from a copy the other
    // left.
    auto unproved = ArchiveWebRequest::Get(FileUrl(source), ArchiveCacheKey{"ui", kVersionA, nullptr}, 0);
    Run(unproved);
    EXPECT_EQ(ArchiveWebRequest::GetContent(*unproved), nullptr) << "without a digest every entry is read";

    // The proof accepts the damaged bytes, so the request succeeds and the archive opens. The
    // damage shows when the entry is inflated on loading, and it must end in an exception, not in
    // a wrong text.
    auto proved = ArchiveWebRequest::Get(
        FileUrl(source), ArchiveCacheKey{"ui", kVersionB, [](std::string_view) { return true; }}, 0);
    Run(proved);
    const auto archive = ArchiveWebRequest::GetContent(*proved);
    ASSERT_NE(archive, nullptr) << proved->error();
    EXPECT_THROW(archive->LoadAsset<TextAsset>("hello.txt"), std::runtime_error);
}

}  // namespace
}  // namespace zef::engine::test
