/*
 * Tests WriteFileSafely and ReadRegularFile against real files in a scratch folder. It checks that
 * mode and owner are kept, links are followed, targets that are not regular files are refused
 * untouched, and failures leave the old contents. No temporary file may be left behind. Cases that
 * need another user or a resource limit run in a forked child through InChild, so the limit or the
 * lost privileges never reach the test process.
 */
#include <gtest/gtest.h>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "codeplug/io/safe_file.h"
#include "tests/codeplug/test_support.h"

namespace fs = std::filesystem;

namespace {
const std::vector<uint8_t> kOld = {'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'};
const std::vector<uint8_t> kNew = {'n', 'e', 'w'};

// Stats the name itself without following links, so a symbolic link or a fifo is seen as what it
// is; a failed call counts as a test failure and returns a zeroed struct.
struct stat Lstat(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

// Files in `dir` whose names the test did not make: left-over temporary files.
std::vector<std::string> Strays(const fs::path& dir, std::vector<std::string> known) {
    std::vector<std::string> strays;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename();
        if (std::find(known.begin(), known.end(), name) == known.end()) strays.push_back(name);
    }
    return strays;
}

// Runs `fn` in a child process (as an unprivileged user when the test runs as
// root) and returns what it returned.
int InChild(bool dropRoot, const std::function<int()>& fn) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group is dropped first, since after setuid the process can no longer change it; a
        // failure exits with 100 rather than running the test as root.
        if (dropRoot && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        ::_exit(fn() & 0xFF);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The exit status keeps eight bits, and reading it back as int8_t turns 255 into -1, so a
    // small negative return survives; 99 marks a child that did not exit normally.
    return WIFEXITED(status) ? int(int8_t(WEXITSTATUS(status))) : 99;
}
} // namespace

TEST(SafeWrite, NewAndExistingFilesKeepModeAndOwner) {
    const fs::path dir = ScratchDir("safe_mode");
    const fs::path fresh = dir / "fresh.rdt", old = dir / "old.rdt";
    ASSERT_EQ(WriteFileSafely(fresh, kNew), kWriteOk);
    EXPECT_EQ(ReadFile(fresh), kNew);

    WriteFile(old, kOld);
    ::chmod(old.c_str(), 0640);
    // Changing the owner needs root, so the owner is set and checked only when the test runs as
    // root.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(old.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(WriteFileSafely(old, kNew), kWriteOk);
    EXPECT_EQ(ReadFile(old), kNew);
    const struct stat st = Lstat(old);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
    EXPECT_TRUE(Strays(dir, {"fresh.rdt", "old.rdt"}).empty());
}

TEST(SafeWrite, SymbolicLinksAreFollowedToTheFileTheyName) {
    const fs::path dir = ScratchDir("safe_links");
    fs::create_directories(dir / "real");
    WriteFile(dir / "real/target.csv", kOld);
    ::chmod((dir / "real/target.csv").c_str(), 0600);
    fs::create_symlink("real/target.csv", dir / "link.csv");            // relative
    fs::create_symlink(dir / "link.csv", dir / "link2.csv");             // a chain
    fs::create_symlink("real/made.csv", dir / "dangling.csv");         // names a missing file

    // Writing through the chain must leave both links in place and change the file at their end,
    // keeping that file's 0600 mode.
    ASSERT_EQ(WriteFileSafely(dir / "link2.csv", kNew), kWriteOk);
    EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
    EXPECT_TRUE(fs::is_symlink(dir / "link2.csv"));
    EXPECT_EQ(ReadFile(dir / "real/target.csv"), kNew);
    EXPECT_EQ(Lstat(dir / "real/target.csv").st_mode & 07777, 0600u);

    // A link to a missing file makes that file appear under the name the link gives, inside real/.
    ASSERT_EQ(WriteFileSafely(dir / "dangling.csv", kNew), kWriteOk);
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.csv"));
    EXPECT_EQ(ReadFile(dir / "real/made.csv"), kNew);
    EXPECT_TRUE(Strays(dir / "real", {"target.csv", "made.csv"}).empty());
}

TEST(SafeWrite, HardLinkedFileIsRewrittenInPlace) {
    const fs::path dir = ScratchDir("safe_hard");
    WriteFile(dir / "a.rdt", kOld);
    fs::create_hard_link(dir / "a.rdt", dir / "b.rdt");
    const ino_t inode = Lstat(dir / "a.rdt").st_ino;
    ASSERT_EQ(WriteFileSafely(dir / "a.rdt", kNew), kWriteOk);
    EXPECT_EQ(ReadFile(dir / "b.rdt"), kNew);   // shorter than before: truncated too
    // Same inode and still two links: the file was truncated and rewritten in place, not replaced
    // by a new file, which would have split a.rdt from b.rdt.
    EXPECT_EQ(Lstat(dir / "a.rdt").st_ino, inode);
    EXPECT_EQ(Lstat(dir / "a.rdt").st_nlink, 2u);
    EXPECT_TRUE(Strays(dir, {"a.rdt", "b.rdt"}).empty());
}

TEST(SafeWrite, TargetsThatAreNotRegularFilesAreRefusedUntouched) {
    const fs::path dir = ScratchDir("safe_refuse");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    fs::create_symlink("/dev/null", dir / "null.rdt");
    fs::create_symlink("fifo", dir / "fifo.rdt");
    fs::create_symlink("loop_b", dir / "loop_a");
    fs::create_symlink("loop_a", dir / "loop_b");
    struct Case {
        fs::path path;
        mode_t type;   // what the name is before and after
    } cases[] = {
        {"/dev/null", S_IFCHR},       {dir / "null.rdt", S_IFLNK}, {dir / "fifo", S_IFIFO},
        {dir / "fifo.rdt", S_IFLNK}, {dir / "folder", S_IFDIR},  {dir / "loop_a", S_IFLNK},
    };
    // The device number of /dev/null is compared afterwards to show it was not replaced.
    const struct stat nullBefore = Lstat("/dev/null");
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(WriteFileSafely(c.path, kNew, &error), kWriteRefused) << c.path;
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
        EXPECT_EQ(Lstat(c.path).st_mode & S_IFMT, c.type) << c.path;
    }
    EXPECT_EQ(Lstat("/dev/null").st_rdev, nullBefore.st_rdev);
    EXPECT_EQ(fs::read_symlink(dir / "loop_a"), "loop_b");
    EXPECT_TRUE(Strays(dir, {"fifo", "folder", "null.rdt", "fifo.rdt", "loop_a", "loop_b"}).empty());
}

TEST(SafeWrite, ReadOnlyFileInWritableFolderIsNotReplaced) {
    const fs::path dir = ScratchDir("safe_readonly");
    ::chmod(dir.c_str(), 0777);
    WriteFile(dir / "ro.rdt", kOld);
    ::chmod((dir / "ro.rdt").c_str(), 0444);
    // The child drops root, since root may write despite mode 0444. The folder is world-writable,
    // so a writer that replaced the file by rename could succeed, yet the result must still be a
    // refusal.
    const int result = InChild(true, [&] { return WriteFileSafely(dir / "ro.rdt", kNew); });
    EXPECT_EQ(result, kWriteRefused);
    EXPECT_EQ(ReadFile(dir / "ro.rdt"), kOld);
    EXPECT_TRUE(Strays(dir, {"ro.rdt"}).empty());
}

TEST(SafeWrite, FailedWriteLeavesOldFileAndNoTemporaryFile) {
    const fs::path dir = ScratchDir("safe_fail");
    WriteFile(dir / "plain.rdt", kOld);
    WriteFile(dir / "linked.rdt", kOld);
    fs::create_hard_link(dir / "linked.rdt", dir / "other.rdt");
    const std::vector<uint8_t> big(64 * 1024, 'x');
    for (const char* name : {"plain.rdt", "linked.rdt"}) {
        // A file size limit makes writing the temporary file fail part way.
        const int result = InChild(false, [&] {
            // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing
            // the child.
            std::signal(SIGXFSZ, SIG_IGN);
            // A 4096-byte limit against 65536 bytes of data makes the write fail part way.
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return WriteFileSafely(dir / name, big);
        });
        EXPECT_EQ(result, kWriteFailed) << name;
        EXPECT_EQ(ReadFile(dir / name), kOld) << name;
    }
    EXPECT_TRUE(Strays(dir, {"plain.rdt", "linked.rdt", "other.rdt"}).empty());
}

TEST(SafeRead, OnlyRegularFilesOfAnAcceptedSizeAreRead) {
    const fs::path dir = ScratchDir("safe_read");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    WriteFile(dir / "small", kOld);
    {   // A sparse 2 GiB file: refused on its size before anything is read.
        std::ofstream(dir / "huge").close();
        fs::resize_file(dir / "huge", 2ull << 30);
    }
    fs::create_symlink("small", dir / "link");
    struct Case {
        fs::path path;
        size_t limit;
        int result;
    } cases[] = {
        {dir / "fifo", 1024, kReadNotRegular},   {dir / "folder", 1024, kReadNotRegular},
        {"/dev/zero", 1024, kReadNotRegular},    {dir / "huge", 1 << 20, kReadSizeRefused},
        {dir / "missing", 1024, kReadMissing},   {dir / "small", kOld.size() - 1, kReadSizeRefused},
        {dir / "small", kOld.size(), kReadOk},   {dir / "link", 1024, kReadOk},
    };
    for (const Case& c : cases) {
        // out starts non-empty to show that a refused read clears it rather than leaving old
        // bytes.
        std::vector<uint8_t> out{1, 2, 3};
        std::string error;
        const size_t limit = c.limit;
        // The predicate accepts sizes up to the case's limit; kOld is 12 bytes, so a limit of 11
        // refuses small and a limit of 12 reads it.
        EXPECT_EQ(ReadRegularFile(c.path, [limit](uint64_t size) { return size <= limit; }, out, &error), c.result)
            << c.path;
        EXPECT_EQ(out, c.result == kReadOk ? kOld : std::vector<uint8_t>{}) << c.path;
        if (c.result != kReadOk) {
            EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
        }
    }
}
