#include "platform/Files.h"

#include <gtest/gtest.h>

#include "TestFolder.h"

namespace eng {
namespace {

using test::LogCapture;
using test::TestFolder;

TEST(Engine_Files, WriteAtomicCreatesFolderReplacesAndLeavesNoTemporary) {
    TestFolder dir;
    auto file = dir / "a/b/save.json";
    const std::string binary(
        "\xEF\xBB\xBF"
        "abc\0def\n",
        11);

    ASSERT_TRUE(Files::WriteAtomic(file, "old"));
    ASSERT_TRUE(Files::WriteAtomic(file, binary));

    EXPECT_EQ(Files::ReadAll(file), binary);
    EXPECT_EQ(Files::ListFiles(dir / "a/b"), std::vector<std::string>{"save.json"});
}

TEST(Engine_Files, FailuresAreLoggedAndKeepTheOldFile) {
    TestFolder dir;
    LogCapture log;
    dir.Write("blocker", "a file where a folder should be");
    dir.Write("keep/data.txt", "old");
    std::filesystem::permissions(dir / "keep", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);

    EXPECT_FALSE(Files::WriteAtomic(dir / "blocker/x.json", "new"));
    EXPECT_FALSE(Files::CreateDirectories(dir / "blocker/sub"));
    EXPECT_EQ(Files::ReadAll(dir / "missing.txt"), std::nullopt);
    EXPECT_EQ(Files::ReadAll(dir.path()), std::nullopt);
    if (::geteuid() != 0) {
        // root ignores folder permissions, so this case only shows for a normal user.
        EXPECT_FALSE(Files::WriteAtomic(dir / "keep/data.txt", "new"));
        EXPECT_EQ(Files::ReadAll(dir / "keep/data.txt"), "old");
    }
    std::filesystem::permissions(dir / "keep", std::filesystem::perms::owner_all);
    EXPECT_EQ(Files::ListFiles(dir / "keep"), std::vector<std::string>{"data.txt"});
    EXPECT_TRUE(log.ErrorMentions("missing.txt"));
    EXPECT_GE(log.errors.size(), 4u);
}

TEST(Engine_Files, ListRenameRemove) {
    TestFolder dir;
    dir.Write("b.txt", "b");
    dir.Write("a.txt", "a");
    dir.Write("sub/c.txt", "c");
    EXPECT_EQ(Files::ListFiles(dir.path()), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(Files::ListFiles(dir / "nowhere").empty());

    ASSERT_TRUE(Files::Rename(dir / "a.txt", dir / "b.txt"));
    EXPECT_EQ(Files::ReadAll(dir / "b.txt"), "a");
    EXPECT_FALSE(Files::Exists(dir / "a.txt"));

    EXPECT_TRUE(Files::Remove(dir / "b.txt"));
    EXPECT_TRUE(Files::Remove(dir / "b.txt"));
    EXPECT_FALSE(Files::Exists(dir / "b.txt"));
    LogCapture log;
    EXPECT_FALSE(Files::Rename(dir / "gone.txt", dir / "x.txt"));
    EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
}  // namespace eng
