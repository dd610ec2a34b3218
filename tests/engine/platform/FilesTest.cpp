/*
 * Runs the Files functions against real temporary folders, FIFOs, symlinks and /proc entries,
 * since most of the promises tested concern the file system itself. The central one is
 * WriteAtomic: write a temporary beside the target, sync it, rename it over the target, then sync
 * the folder, so that a failure leaves the old content. A replaceable sync function lets a test
 * look at the disk between those steps. Failures come back as return values and are also logged,
 * which LogCapture collects.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "TestFolder.h"

namespace eng {
namespace {

using test::LogCapture;
using test::TestFolder;

TEST(Engine_Files, WriteAtomicCreatesFolderReplacesAndLeavesNoTemporary) {
    TestFolder dir;
    auto file = dir / "a/b/save.json";
    // The length is given because a plain C string would end at the \0: 3 BOM bytes, "abc", the
    // zero, "def" and \n make 11. The literal is split because \xBF would otherwise swallow the
    // hex digits a, b and c.
    const std::string binary(
        "\xEF\xBB\xBF"
        "abc\0def\n",
        11);

    ASSERT_TRUE(Files::WriteAtomic(file, "old"));
    ASSERT_TRUE(Files::WriteAtomic(file, binary));

    EXPECT_EQ(Files::ReadAll(file), binary);
    // An exact listing, so a leftover temporary beside save.json would fail it.
    EXPECT_EQ(Files::ListFiles(dir / "a/b"), std::vector<std::string>{"save.json"});
}

TEST(Engine_Files, FailuresAreLoggedAndKeepTheOldFile) {
    TestFolder dir;
    LogCapture log;
    dir.Write("blocker", "a file where a folder should be");
    dir.Write("keep/data.txt", "old");
    // Without write permission no temporary can be created in the folder, nor a name replaced, but
    // data.txt can still be read.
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
    // Given back so that the folder's content can be deleted again by a normal user.
    std::filesystem::permissions(dir / "keep", std::filesystem::perms::owner_all);
    EXPECT_EQ(Files::ListFiles(dir / "keep"), std::vector<std::string>{"data.txt"});
    EXPECT_TRUE(log.ErrorMentions("missing.txt"));
    // Two blocked paths, a missing file and a folder read as a file make four even for root; a
    // normal user adds the refused write.
    EXPECT_GE(log.errors.size(), 4u);
}

TEST(Engine_Files, ListRenameRemove) {
    TestFolder dir;
    dir.Write("b.txt", "b");
    dir.Write("a.txt", "a");
    dir.Write("sub/c.txt", "c");
    // Names come back sorted, though b.txt was written first, and the subfolder is left out.
    EXPECT_EQ(Files::ListFiles(dir.path()), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(Files::ListFiles(dir / "nowhere").empty());

    // The target exists already; the rename replaces it without an error.
    ASSERT_TRUE(Files::Rename(dir / "a.txt", dir / "b.txt"));
    EXPECT_EQ(Files::ReadAll(dir / "b.txt"), "a");
    EXPECT_FALSE(Files::Exists(dir / "a.txt"));

    EXPECT_TRUE(Files::Remove(dir / "b.txt"));
    // Removing a file that is already gone counts as success.
    EXPECT_TRUE(Files::Remove(dir / "b.txt"));
    EXPECT_FALSE(Files::Exists(dir / "b.txt"));
    LogCapture log;
    EXPECT_FALSE(Files::Rename(dir / "gone.txt", dir / "x.txt"));
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(Engine_Files, ReadsOnlyRegularFilesAndOnlyUpToTheLimit) {
    TestFolder dir;
    LogCapture log;
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that did not
    // check the file type would hang here.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    dir.Write("hundred.txt", std::string(100, 'x'));
    struct Case {
        const char* what;
        std::filesystem::path path;
        uint64_t limit;
        bool read;
        const char* reason;
    };
    // The limit is inclusive: 100 bytes pass at 100 and fail at 99. Files in /proc report size 0
    // yet have content, so the limit has to hold for the bytes actually read, not just for the
    // reported size.
    const Case cases[] = {
        {"a FIFO nobody writes to", dir / "fifo", 1000, false, "not a regular file"},
        {"an endless device", "/dev/zero", 1000, false, "not a regular file"},
        {"a folder", dir.path(), 1000, false, "folder"},
        {"a file one byte over the limit", dir / "hundred.txt", 99, false, "limit of 99 bytes"},
        {"a file exactly at the limit", dir / "hundred.txt", 100, true, ""},
        {"a file the size reports as empty", "/proc/self/status", 1 << 20, true, ""},
        {"such a file past the limit", "/proc/self/status", 10, false, "limit of 10 bytes"},
    };
    for (const Case& c : cases) {
        std::string why;
        auto text = Files::ReadAll(c.path, c.limit, &why);
        EXPECT_EQ(text.has_value(), c.read) << c.what;
        if (!c.read) {
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        }
    }
    EXPECT_EQ(Files::ReadAll(dir / "hundred.txt", 100)->size(), 100u);
    EXPECT_FALSE(Files::ReadAll("/proc/self/status", 1 << 20)->empty());
}

TEST(Engine_Files, WriteAtomicNeverWritesThroughANamePlantedBeforehand) {
    TestFolder dir;
    dir.Write("victim.txt", "precious");
    // Symlinks at every name a guessable temporary of this process could take.
    for (int n = 0; n < 64; ++n) {
        // With pid 4242 the names run from save.json.tmp-4242-0 to save.json.tmp-4242-63. Opening
        // one of them for writing in the ordinary way would follow the link and overwrite
        // victim.txt.
        auto planted = dir / ("save.json.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
        std::filesystem::create_symlink(dir / "victim.txt", planted);
    }
    ASSERT_TRUE(Files::WriteAtomic(dir / "save.json", "new"));
    ASSERT_TRUE(Files::WriteAtomic(dir / "save.json", "newer"));
    EXPECT_EQ(Files::ReadAll(dir / "victim.txt"), "precious");
    // Had a planted link been renamed into place, save.json would itself be a link to the victim.
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "save.json"));
    EXPECT_EQ(Files::ReadAll(dir / "save.json"), "newer");
}

TEST(Engine_Files, StaleTemporariesOfStoppedWritersAreRemoved) {
    TestFolder dir;
    LogCapture log;
    // Yields a pid known to have ended. The child leaves through _exit to skip the exit handlers
    // and stream buffers it inherited from the test. Until waitpid collects it, its pid still
    // exists, so the wait comes before the files are made.
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child), self = std::to_string(::getpid());
    for (const std::string& name : std::vector<std::string>{
             "save.json", "save.json.tmp-" + dead + "-k3j9a0qz", "save.json.tmp-" + self + "-7",
             "save.json.tmp-1-a1b2c3d4", "save.json.tmpx", "save.json.tmp--abc", "other.json.tmp-" + dead + "-aaaa"})
        dir.Write(name, "x");
    std::filesystem::create_directories(dir / ("save.json.tmp-" + dead + "-folder"));

    // The two are the file with the dead child's pid and the one with this process's own pid.
    EXPECT_EQ(Files::RemoveStaleTemporaries(dir / "save.json"), 2);
    // A running writer's temporary (pid 1 runs), other names and folders stay.
    EXPECT_EQ(Files::ListFiles(dir.path()),
              (std::vector<std::string>{"other.json.tmp-" + dead + "-aaaa", "save.json", "save.json.tmp--abc",
                                        "save.json.tmp-1-a1b2c3d4", "save.json.tmpx"}));
    EXPECT_TRUE(std::filesystem::is_directory(dir / ("save.json.tmp-" + dead + "-folder")));
    EXPECT_EQ(Files::RemoveStaleTemporaries(dir / "nowhere/save.json"), 0);
}

// What the sync hook saw, one entry per call.
struct SyncSeen {
    bool folder = false;
    // Stays empty when the descriptor is a folder.
    std::string fileBytes;
    // Empty when the target could not be opened, which differs from a target of zero bytes.
    std::optional<std::string> targetBytes;
};
// RecordingSync receives nothing but a descriptor, so the target path and the wish to fail go in,
// and the records come out, through these globals.
std::vector<SyncSeen> gSyncs;
std::filesystem::path gSyncTarget;
bool gSyncFails = false;

// Stands in for fsync and keeps its contract: 0 on success, -1 with errno set on failure. It
// records the state on disk at the moment of the call, which is what proves the order of steps.
int RecordingSync(int fd) {
    SyncSeen seen;
    struct stat st {};
    ::fstat(fd, &st);
    seen.folder = S_ISDIR(st.st_mode);
    if (!seen.folder) {
        // The descriptor is write-only; its file is read through its /proc name.
        std::ifstream written("/proc/self/fd/" + std::to_string(fd), std::ios::binary);
        seen.fileBytes = std::string(std::istreambuf_iterator<char>(written), {});
    }
    std::ifstream in(gSyncTarget, std::ios::binary);
    if (in) seen.targetBytes = std::string(std::istreambuf_iterator<char>(in), {});
    gSyncs.push_back(seen);
    if (gSyncFails) {
        errno = EIO;
        return -1;
    }
    return 0;
}

TEST(Engine_Files, TheNewBytesAreSyncedBeforeTheyReplaceTheTarget) {
    TestFolder dir;
    LogCapture log;
    gSyncTarget = dir / "save.json";
    dir.Write("save.json", "old");
    Files::SetSyncFunctionForTest(RecordingSync);
    // Globals outlast a test, so both are set here instead of counting on their initial values.
    gSyncs.clear();
    gSyncFails = false;
    const bool written = Files::WriteAtomic(gSyncTarget, "new bytes");
    const std::vector<SyncSeen> seen = gSyncs;
    gSyncs.clear();
    gSyncFails = true;
    const bool failedWrite = Files::WriteAtomic(gSyncTarget, "lost");
    // The real sync is restored before the first ASSERT, because a failing ASSERT returns at once
    // and would leave the hook in place for later tests. Hence the results are held in locals
    // until here.
    Files::SetSyncFunctionForTest(nullptr);

    ASSERT_TRUE(written);
    ASSERT_EQ(seen.size(), 2u);
    // The file whole, while the target still held the old bytes; then the folder after the rename.
    EXPECT_FALSE(seen[0].folder);
    EXPECT_EQ(seen[0].fileBytes, "new bytes");
    EXPECT_EQ(seen[0].targetBytes, "old");
    // Syncing the folder is what makes the rename itself durable; the file's own sync covers only
    // its content.
    EXPECT_TRUE(seen[1].folder);
    EXPECT_EQ(seen[1].targetBytes, "new bytes");
    // A sync that fails is a failed write: the target keeps what it had, no temporary stays.
    EXPECT_FALSE(failedWrite);
    EXPECT_EQ(Files::ReadAll(gSyncTarget), "new bytes");
    EXPECT_EQ(Files::ListFiles(dir.path()), std::vector<std::string>{"save.json"});
    EXPECT_TRUE(log.ErrorMentions("save.json.tmp-"));
}

}  // namespace
}  // namespace eng
