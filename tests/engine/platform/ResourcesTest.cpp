/*
 * Checks how resource names become files under the assets root: which names are refused, which
 * extension wins, and how texts and folder listings are read. The root is shared by the whole
 * process, so the fixture swaps in a scratch folder and puts the old root back afterwards. Tests
 * write files through Asset() and then look them up by resource name.
 */
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include "TestFolder.h"

namespace eng {
namespace {

using test::LogCapture;
using test::TestFolder;

// Points the assets root at a scratch folder for one test.
class Engine_Resources : public ::testing::Test {
protected:
    void SetUp() override {
        // The old root must be read before it is replaced, or TearDown() would have nothing to go
        // back to.
        saved_ = AssetsRoot();
        SetAssetsRoot(dir.path() / "assets");
    }
    void TearDown() override { SetAssetsRoot(saved_); }

    TestFolder dir;
    void Asset(const std::string& path, const std::string& bytes) { dir.Write("assets/" + path, bytes); }

private:
    std::filesystem::path saved_;
};

// This is a plain TEST because the fixture's SetUp() would replace the very root being checked.
TEST(Engine_ResourcesRoot, DefaultsToTheBuildsAssetsFolder) {
    EXPECT_EQ(AssetsRoot(), std::filesystem::path(PUZZLE_ASSETS_DIR));
}

TEST_F(Engine_Resources, UnsafePathsAreRefusedAndLogged) {
    struct Case {
        const char* path;
        bool safe;
    };
    // Dots inside a longer segment, as in "c..d", are fine, and so is one trailing slash after a
    // name. A ".." segment is refused even where it would stay under the root, as in "a/..".
    const Case cases[] = {
        {"CsvData/BlockData", true}, {"Sound/se/", true},  {"a.b/c..d", true},   {"", false},
        {"/etc/passwd", false},      {"../secret", false}, {"a/../../b", false}, {"..", false},
        {"Sound\\se", false},        {"a//b", false},      {"/", false},         {"a/..", false},
    };
    for (const Case& c : cases) {
        // A new capture per case ties the count to one path: one error if refused, none if
        // accepted.
        LogCapture log;
        EXPECT_EQ(IsSafeResourcePath(c.path), c.safe) << '"' << c.path << '"';
        EXPECT_EQ(log.errors.size(), c.safe ? 0u : 1u) << '"' << c.path << '"';
    }
}

TEST_F(Engine_Resources, ResolveFollowsTheExtensionOrder) {
    Asset("Pic/Both.json", "{}");
    Asset("Pic/Both.png", "png");
    Asset("Pic/Exact", "exact");
    Asset("Pic/Exact.png", "png");
    Asset("Sound/Tap.ogg", "ogg");
    Asset("Sound/Tap.wav", "wav");
    Asset("Folder/Inner/x.txt", "x");

    // With the default order .png comes before .json and .wav before .ogg, while a file with
    // exactly the given name beats them all.
    EXPECT_EQ(ResolveResource("Pic/Both")->filename(), "Both.png");
    EXPECT_EQ(ResolveResource("Pic/Exact")->filename(), "Exact");
    EXPECT_EQ(ResolveResource("Sound/Tap")->filename(), "Tap.wav");
    EXPECT_EQ(ResolveResource("Pic/Both.json")->filename(), "Both.json");
    // A folder is not a resource, whatever its name.
    EXPECT_EQ(ResolveResource("Folder/Inner"), std::nullopt);
    EXPECT_EQ(ResolveResource("Pic/None"), std::nullopt);

    // A list passed by the caller replaces the default order, so the .png is passed over.
    const std::string_view onlyJson[] = {".json"};
    EXPECT_EQ(ResolveResource("Pic/Both", onlyJson)->filename(), "Both.json");
}

TEST_F(Engine_Resources, NothingOutsideTheRootIsReachable) {
    // Written beside the assets folder, not in it, so "../secret.txt" names a file that exists and
    // nullopt cannot just mean a missing file.
    dir.Write("secret.txt", "outside");
    Asset("inside.txt", "inside");
    LogCapture log;
    EXPECT_EQ(ResolveResource("../secret"), std::nullopt);
    EXPECT_EQ(LoadText("../secret.txt"), std::nullopt);
    EXPECT_TRUE(ListResourceFolder("..").empty());
    EXPECT_EQ(LoadText("inside"), "inside");
}

TEST_F(Engine_Resources, LoadTextDropsOnlyALeadingBom) {
    // The literal is split after the BOM because the "a" would otherwise be read as one more hex
    // digit of \xBF.
    Asset("CsvData/T.csv",
          "\xEF\xBB\xBF"
          "a,b\n\xEF\xBB\xBF");
    Asset("Plain.txt", "plain");
    EXPECT_EQ(LoadText("CsvData/T"), "a,b\n\xEF\xBB\xBF");
    EXPECT_EQ(LoadText("Plain"), "plain");

    LogCapture log;
    EXPECT_EQ(LoadText("CsvData/Missing"), std::nullopt);
    EXPECT_TRUE(log.ErrorMentions("CsvData/Missing"));
}

TEST_F(Engine_Resources, ListFolderGivesSortedUniqueStems) {
    Asset("Sound/se/Tap.wav", "");
    Asset("Sound/se/Break.ogg", "");
    Asset("Sound/se/Break.wav", "");
    Asset("Sound/se/.gitkeep", "");
    Asset("Sound/se/sub/Deep.wav", "");
    // The two Break files share one stem, and neither the dot file nor the file in the subfolder
    // is listed.
    EXPECT_EQ(ListResourceFolder("Sound/se"), (std::vector<std::string>{"Break", "Tap"}));
    EXPECT_EQ(ListResourceFolder("Sound/se/"), (std::vector<std::string>{"Break", "Tap"}));

    LogCapture log;
    EXPECT_TRUE(ListResourceFolder("Sound/bgm").empty());
    EXPECT_TRUE(log.ErrorMentions("Sound/bgm"));
}

}  // namespace
}  // namespace eng
