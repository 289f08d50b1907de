// A store that only cannot be written for now (another program holds it locked, the disk is
// full, the folder is read-only) is the player's progress: it stays where it is, the game
// plays with what it read of it, tells once that progress is not being saved, and writes
// again as soon as the file takes writes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <utility>

#include "store_test_support.h"

namespace crestline::test {
namespace {

using namespace std::chrono_literals;

// A store with progress in it, closed cleanly (so no -wal is left).
void makeStore(const fs::path& file) {
    Session game(file);
    game.store.writeInt("Coins", 3000);
    game.store.writeText("FirstRun", "True");
}

// Another program in the middle of a write transaction on the file: SQLite's locks are POSIX
// record locks on fixed bytes of the database (the pending byte at 1 GiB, then the reserved
// byte and the shared range), and holding them all is its EXCLUSIVE lock, which also keeps
// readers out. They must come from another process, since a process never conflicts with
// its own record locks. The lock goes when the result is let go, or after `holdFor`.
std::shared_ptr<void> lockFromAnotherProcess(const fs::path& file, std::chrono::milliseconds holdFor = -1ms) {
    constexpr off_t kPendingByte = 0x40000000;
    constexpr off_t kLockBytes = 2 + 510;
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return nullptr;
    pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        close(release[1]);
        int fd = open(file.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = kPendingByte;
        lock.l_len = kLockBytes;
        char held = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        pollfd until{release[0], POLLIN, 0};
        poll(&until, 1, static_cast<int>(holdFor.count()));  // returns when the parent closes its end
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char held = 'n';
    (void)!read(ready[0], &held, 1);
    close(ready[0]);
    EXPECT_EQ(held, 'y') << "the child could not take the lock";
    return std::shared_ptr<void>(nullptr, [child, releaseFd = release[1]](void*) {
        close(releaseFd);
        waitpid(child, nullptr, 0);
    });
}

// Everything in the folder that is a moved-aside file: there must never be one here.
void expectNothingMovedAside(const fs::path& folder) { EXPECT_TRUE(movedAsideFiles(folder).empty()); }

TEST(ProgressFilePassingFault, ALockHeldForAFewSecondsIsWaitedFor) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    makeStore(file);
    auto lock = lockFromAnotherProcess(file, 2s);
    {
        Session game(file);
        EXPECT_TRUE(game.log.lines().empty()) << game.log.lines().front().text;
        EXPECT_TRUE(game.progress->saving());
        EXPECT_EQ(game.store.readInt("Coins"), 3000);
        game.store.writeInt("Coins", 3100);
    }
    lock.reset();
    expectNothingMovedAside(dir.path());
    Session again(file);
    EXPECT_EQ(again.store.readInt("Coins"), 3100);
}

TEST(ProgressFilePassingFault, AFileThatTakesNoWritesIsPlayedUnsavedAndWrittenOnceItDoes) {
    struct Case {
        const char* what;
        // Makes the fault happen to `file` until the result is let go.
        std::function<std::shared_ptr<void>(const fs::path& file)> fault;
        const char* reason;  // in the start's log line
    };
    const Case cases[] = {
        {"a lock that another program keeps", [](const fs::path& f) { return lockFromAnotherProcess(f); }, "locked"},
        // A clean store has no -shm; on a full disk SQLite cannot make one.
        {"a full disk", [](const fs::path&) { return std::make_shared<DiskFull>(); }, "disk I/O error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir / "progress.db";
        makeStore(file);
        const std::string before = readBytes(file);
        std::shared_ptr<void> fault = c.fault(file);
        {
            Session game(file);
            ASSERT_EQ(game.log.lines().size(), 1u);
            const std::string& line = game.log.lines().front().text;
            EXPECT_NE(line.find(file.string()), std::string::npos) << line;
            EXPECT_NE(line.find(c.reason), std::string::npos) << line;
            EXPECT_NE(line.find("playing with the progress read from it"), std::string::npos) << line;
            EXPECT_EQ(game.store.readInt("Coins"), 3000);
            EXPECT_TRUE(game.progress->persistent());
            EXPECT_FALSE(game.progress->saving());
            // The player hears of it once.
            EXPECT_EQ(game.progress->takeNotice(), ProgressFile::kNotSavedNotice);
            EXPECT_EQ(game.progress->takeNotice(), std::nullopt);

            game.store.writeInt("Coins", 3500);
            game.progress->flushNow();
            EXPECT_FALSE(game.progress->saving());
            EXPECT_TRUE(readBytes(file) == before) << "the file changed while it took no writes";
            expectNothingMovedAside(dir.path());

            fault.reset();
            game.progress->flushNow();
            EXPECT_TRUE(game.progress->saving());
            EXPECT_NE(game.log.lines().back().text.find("again"), std::string::npos) << game.log.lines().back().text;
            game.store.writeInt("Level1", 3);
        }
        Session again(file);
        EXPECT_TRUE(again.log.lines().empty()) << again.log.lines().front().text;
        EXPECT_EQ(again.store.readInt("Coins"), 3500);
        EXPECT_EQ(again.store.readInt("Level1"), 3);
        EXPECT_EQ(again.store.readText("FirstRun"), "True");
    }
}

TEST(ProgressFilePassingFault, ALockedFileWithCommitsInItsWalIsLeftAloneAndNothingWritten) {
    // A killed game leaves its last flushes in the -wal, which only a reader that can lock the
    // file takes in; reading the file alone would bring back older progress, and writing it
    // later would put that over the newer.
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        WriterProcess writer(file);
        ASSERT_TRUE(writer.waitForNumbers(3));
        writer.kill(SIGKILL);
    }
    ASSERT_TRUE(fs::exists(file.string() + "-wal"));
    const std::string wal = readBytes(file.string() + "-wal");
    auto lock = lockFromAnotherProcess(file);
    {
        Session game(file);
        ASSERT_EQ(game.log.lines().size(), 1u);
        EXPECT_NE(game.log.lines().front().text.find("left as it is"), std::string::npos) << game.log.lines().front().text;
        EXPECT_FALSE(game.progress->persistent());
        EXPECT_EQ(game.progress->takeNotice(), ProgressFile::kNotSavedNotice);
        game.store.writeInt("n", -1);
    }
    lock.reset();
    expectNothingMovedAside(dir.path());
    EXPECT_TRUE(readBytes(file.string() + "-wal") == wal);
    Session again(file);
    EXPECT_GT(again.store.readInt("n"), 0) << "the killed writer's progress is still there";
}

// Runs its action when the last holder lets go.
struct Undo {
    std::function<void()> action;
    ~Undo() { action(); }
};

// The folder made read-only for this process: by its mode for a user, by a read-only bind
// mount for root (whom modes do not stop). Null when it cannot be done here.
std::shared_ptr<void> readOnlyFolder(const fs::path& folder) {
    if (geteuid() != 0) {
        if (chmod(folder.c_str(), 0555) != 0) return nullptr;
        return std::make_shared<Undo>([folder] { chmod(folder.c_str(), 0755); });
    }
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return nullptr;
    // A remount must keep the flags the mount under it was given (a container locks them).
    struct statvfs under {};
    statvfs(folder.c_str(), &under);
    unsigned long kept = 0;
    for (auto [st, ms] : {std::pair{ST_NOSUID, MS_NOSUID}, {ST_NODEV, MS_NODEV}, {ST_NOEXEC, MS_NOEXEC},
                          {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME}})
        if (under.f_flag & st) kept |= ms;
    if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | kept, nullptr) != 0) {
        umount2(folder.c_str(), MNT_DETACH);
        return nullptr;
    }
    return std::make_shared<Undo>([folder] { umount2(folder.c_str(), MNT_DETACH); });
}

TEST(ProgressFilePassingFault, AReadOnlyFolderShowsTheRealProgress) {
    TempDir dir;
    const fs::path folder = dir / "saves";
    fs::create_directory(folder);
    const fs::path file = folder / "progress.db";
    makeStore(file);
    auto readOnly = readOnlyFolder(folder);
    if (!readOnly) GTEST_SKIP() << "this process cannot make a folder read-only";
    {
        Session game(file);
        EXPECT_EQ(game.store.readInt("Coins"), 3000);
        EXPECT_EQ(game.store.readText("FirstRun"), "True");
        EXPECT_FALSE(game.progress->saving());
        ASSERT_EQ(game.log.lines().size(), 1u);
        EXPECT_NE(game.log.lines().front().text.find("playing with the progress read from it"), std::string::npos)
            << game.log.lines().front().text;
        game.store.writeInt("Coins", 10);
    }
    readOnly.reset();
    expectNothingMovedAside(folder);
    Session again(file);
    EXPECT_EQ(again.store.readInt("Coins"), 3000);
}

}  // namespace
}  // namespace crestline::test
