// A progress path that names something other than a file is refused before anything is
// touched: no folder, pipe or device is ever renamed aside or replaced by a fresh store.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <functional>
#include <map>

#include "store_test_support.h"

namespace crestline::test {
namespace {

// Every name below `folder` with its type and, for files, its bytes: what "nothing was
// changed" means.
std::map<std::string, std::string> everythingIn(const fs::path& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::file_status own = entry.symlink_status();
        std::string what = std::to_string(static_cast<int>(own.type()));
        if (own.type() == fs::file_type::symlink) what += " -> " + fs::read_symlink(entry.path()).string();
        else if (own.type() == fs::file_type::regular) what += " " + readBytes(entry.path());
        found[fs::relative(entry.path(), folder).string()] = what;
    }
    return found;
}

TEST(ProgressFilePath, WhatIsNotAFileIsRefusedAndLeftAsItWas) {
    struct Case {
        const char* what;
        // Makes the thing in `dir` and returns the progress path to try.
        std::function<fs::path(const fs::path& dir)> make;
        const char* named;  // what the message calls it
    };
    const auto folderWithWork = [](const fs::path& dir) {
        fs::create_directories(dir / "Documents");
        writeBytes(dir / "Documents" / "thesis.txt", "precious");
        return dir / "Documents";
    };
    const Case cases[] = {
        {"a folder", folderWithWork, "is a folder"},
        {"a named pipe",
         [](const fs::path& dir) {
             EXPECT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
             return dir / "pipe";
         },
         "is a named pipe"},
        // A node of its own for the system's null device: never the real one, which a fault
        // here would replace. Making one takes privileges; without them the case is skipped.
        {"a device",
         [](const fs::path& dir) {
             if (::mknod((dir / "null").c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) return fs::path();
             return dir / "null";
         },
         "is a device"},
        {"a link to a folder",
         [&](const fs::path& dir) {
             fs::create_directory_symlink(folderWithWork(dir), dir / "progress.db");
             return dir / "progress.db";
         },
         "is a link to a folder"},
        // Followed, it would make a file wherever the link points.
        {"a link to nothing",
         [](const fs::path& dir) {
             fs::create_symlink(dir / "elsewhere" / "progress.db", dir / "progress.db");
             return dir / "progress.db";
         },
         "is a link to nothing"},
        // SQLite would use it as the file's log; moved aside with the file, it would go too.
        {"a folder where SQLite keeps its log",
         [](const fs::path& dir) {
             fs::create_directories(dir / "progress.db-wal");
             writeBytes(dir / "progress.db-wal" / "notes.txt", "mine");
             return dir / "progress.db";
         },
         "progress.db-wal is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path path = c.make(dir.path());
        if (path.empty()) continue;
        const auto before = everythingIn(dir.path());
        struct stat deviceBefore {};
        ::stat(path.c_str(), &deviceBefore);

        SavedProgress store;
        DebugLog log;
        log.setEcho(false);
        try {
            ProgressFile file(path.string(), store, log);
            ADD_FAILURE() << "opened " << path;
        } catch (const StorePathRefused& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
        EXPECT_EQ(everythingIn(dir.path()), before);
        EXPECT_TRUE(log.lines().empty());
        struct stat deviceAfter {};
        ::stat(path.c_str(), &deviceAfter);
        EXPECT_EQ(deviceAfter.st_mode, deviceBefore.st_mode);
        EXPECT_EQ(deviceAfter.st_ino, deviceBefore.st_ino);
    }
}

TEST(ProgressFilePath, ALinkToAFileIsUsedThroughTheLink) {
    TempDir dir;
    fs::create_directories(dir / "real");
    const fs::path target = dir / "real" / "progress.db";
    const fs::path link = dir / "progress.db";
    {
        Session game(target);
        game.store.writeInt("Coins", 40);
    }
    fs::create_symlink(target, link);
    {
        Session game(link);
        EXPECT_TRUE(game.progress->persistent());
        EXPECT_TRUE(game.log.lines().empty()) << game.log.lines().front().text;
        EXPECT_EQ(game.store.readInt("Coins"), 40);
        game.store.writeInt("Coins", 41);
    }
    EXPECT_TRUE(fs::is_symlink(link));
    Session game(target);
    EXPECT_EQ(game.store.readInt("Coins"), 41);
}

// Works in `folder` while it lives, so relative names land there.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : was_(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(was_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path was_;
};

// Relative names reach SQLite, which reads a few of them as something other than a file: the
// progress would vanish on quit, or go to a file of another name.
TEST(ProgressFilePath, NamesSQLiteReadsAsAddressesAreFilesOfThatName) {
    const char* const names[] = {":memory:", "file:progress.db", "file:progress.db?mode=memory", "file::memory:"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        TempDir dir;
        {
            InFolder in(dir.path());
            {
                Session game(name);
                EXPECT_TRUE(game.progress->persistent());
                game.store.writeInt("Coins", 40);
            }
            Session game(name);
            EXPECT_EQ(game.store.readInt("Coins"), 40);
        }
        EXPECT_TRUE(fs::is_regular_file(dir / name));
        EXPECT_FALSE(fs::exists(dir / "progress.db")) << "the address's file, not the name's";
    }
}

TEST(ProgressFilePath, AnEmptyPathIsRefused) {
    TempDir dir;
    SavedProgress store;
    DebugLog log;
    log.setEcho(false);
    {
        InFolder in(dir.path());
        EXPECT_THROW(ProgressFile("", store, log), StorePathRefused);
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace crestline::test
