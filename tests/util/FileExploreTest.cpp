/*
 * Runs the file and folder helpers against real temporary folders. A missing file or folder reads
 * as no value, which is distinct from an empty text or an empty list, whereas deleting a missing
 * folder throws. Each test has its own TempDir, so listings and counts see only what that test
 * wrote.
 */
#include "util/FileExplore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

TEST(FileExploreTest, FilesAreReplacedWholeAndMissingOnesReadAsNothing) {
    test::TempDir dir;
    const std::string path = (dir / "notes.txt").string();
    EXPECT_FALSE(FileExplore::ReadFile(path));
    // The second text is shorter, so an overwrite that left the old tail in place would show up.
    FileExplore::SaveFile(path, "a longer first text");
    FileExplore::SaveFile(path, "short");
    EXPECT_EQ(FileExplore::ReadFile(path), "short");
    FileExplore::SaveFile(path, "");
    EXPECT_EQ(FileExplore::ReadFile(path), "");
    EXPECT_TRUE(FileExplore::isFileExist(path));
    EXPECT_FALSE(FileExplore::isDirExist(path));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);  // no leftovers
}

TEST(FileExploreTest, FoldersAreMadeEmptyListedAndDeleted) {
    test::TempDir dir;
    const std::string root = (dir / "saves").string();
    dir.Write("saves/a.txt", "a");
    dir.Write("saves/sub/b.txt", "b");
    dir.Write("saves/sub/deeper/c.txt", "c");

    // The flag decides whether subfolders are searched. Results start with the given root and use
    // forward slashes.
    EXPECT_EQ(FileExplore::getFiles(root, false), (std::vector<std::string>{root + "/a.txt"}));
    EXPECT_EQ(FileExplore::getFiles(root, true),
              (std::vector<std::string>{root + "/a.txt", root + "/sub/b.txt", root + "/sub/deeper/c.txt"}));
    EXPECT_EQ(FileExplore::GetDirs(root, true), (std::vector<std::string>{root + "/sub", root + "/sub/deeper"}));
    EXPECT_FALSE(FileExplore::getFiles((dir / "missing").string(), true));
    EXPECT_FALSE(FileExplore::GetDirs((dir / "missing").string(), false));

    // The folder exists and holds files at three levels; createDir must leave it there but empty.
    FileExplore::createDir(root);
    EXPECT_TRUE(FileExplore::isDirExist(root));
    EXPECT_EQ(FileExplore::getFiles(root, true), std::vector<std::string>{});
    FileExplore::deleteDir(root);
    EXPECT_FALSE(FileExplore::isDirExist(root));
    EXPECT_THROW(FileExplore::deleteDir(root), std::exception);
}

}  // namespace
}  // namespace zef
