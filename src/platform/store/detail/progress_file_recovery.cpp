#include "platform/store/detail/progress_file_recovery.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace crestline {

namespace fs = std::filesystem;

namespace {

// SQLite keeps part of a database's state in these files beside it, and they travel with the
// main file: SQLite deletes a -wal or -journal it finds beside an empty database, so left
// behind they would be lost when the fresh file is made.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

// A name that cannot even be looked up (too long, say) is not there; using it fails later
// with the real reason.
bool present(const std::string& name) {
    std::error_code ec;
    fs::file_type type = fs::symlink_status(name, ec).type();
    return !ec && type != fs::file_type::not_found;
}

bool anyPresent(const std::string& path) {
    if (present(path)) return true;
    for (const char* suffix : kCompanions)
        if (present(path + suffix)) return true;
    return false;
}

const char* kindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory: return "a folder";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        case fs::file_type::fifo: return "a named pipe";
        case fs::file_type::socket: return "a socket";
        default: return "something other than a file";
    }
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

constexpr const char* unsaved = "; progress will not be saved this session";

}  // namespace

std::string notAFile(const std::string& name) {
    std::error_code ec;
    const fs::file_type own = fs::symlink_status(name, ec).type();
    // As with present(): a name that cannot be looked up fails later with the real reason.
    if (ec || own == fs::file_type::not_found || own == fs::file_type::regular) return {};
    if (own != fs::file_type::symlink) return kindOf(own);
    // SQLite opens through a link; moving aside renames the link, and the file it points at
    // stays as it was, so a link to a file is as good as the file.
    const fs::file_type target = fs::status(name, ec).type();
    if (target == fs::file_type::regular) return {};
    // A link to nothing would make SQLite create a file wherever the link points.
    if (target == fs::file_type::not_found) return "a link to nothing";
    if (ec) return "a link that cannot be followed (" + ec.message() + ")";
    return std::string("a link to ") + kindOf(target);
}

std::string firstNotAFile(const std::string& path) {
    if (std::string what = notAFile(path); !what.empty()) return path + " is " + what;
    for (const char* suffix : kCompanions)
        if (std::string what = notAFile(path + suffix); !what.empty()) return path + suffix + " is " + what;
    return {};
}

std::string moveAside(const std::string& path, std::string& error) {
    if (std::string refused = firstNotAFile(path); !refused.empty()) {
        error = refused;
        return {};
    }
    const std::string base = path + ".unreadable-" + utcStamp();
    std::string aside = base;
    for (int n = 2; anyPresent(aside); ++n) {
        if (n > 1000) {
            error = "no free name beside it";
            return {};
        }
        aside = base + "-" + std::to_string(n);
    }

    // Companions go first: should we die halfway, what is left at `path` is at worst the main
    // file without its -wal (which is safe aside), never a lone -wal the next start deletes.
    std::vector<std::pair<std::string, std::string>> moved;
    auto undo = [&] {
        std::error_code ignored;
        for (auto& [from, to] : moved) fs::rename(to, from, ignored);
    };
    for (const char* suffix : kCompanions) {
        if (!present(path + suffix)) continue;
        std::error_code ec;
        fs::rename(path + suffix, aside + suffix, ec);
        if (ec) {
            error = ec.message();
            undo();
            return {};
        }
        moved.emplace_back(path + suffix, aside + suffix);
    }
    if (present(path)) {
        std::error_code ec;
        fs::rename(path, aside, ec);
        if (ec) {
            error = ec.message();
            undo();
            return {};
        }
    }
    return aside;
}

bool createFolderOf(const std::string& path, DebugLog& log) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) return true;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) return true;
    log.write("progress: cannot create the folder " + folder.string() + " (" + ec.message() + ")" + unsaved);
    return false;
}

Recovered openOrRecover(const std::string& path, DebugLog& log) {
    Recovered out;
    bool existed = anyPresent(path);
    ProgressDb::Opened opened = ProgressDb::open(path);
    if (opened.db) {
        out.db = std::move(opened.db);
        out.entries = std::move(opened.entries);
        return out;
    }
    if (!existed) {
        log.write("progress: cannot create " + path + " (" + opened.error + ")" + unsaved);
        return out;
    }

    const std::string why = opened.error;
    if (!opened.notAStore) {
        // Locked, full, read-only, failing: the file is the player's progress and stays where it
        // is. What can be read of it is played with, and written back once the file takes writes.
        ProgressDb::Opened read = ProgressDb::read(path);
        if (read.error.empty()) {
            out.entries = std::move(read.entries);
            out.retry = true;
            log.write("progress: cannot write " + path + " (" + why +
                      "); playing with the progress read from it, saved once it can be written");
        } else {
            log.write("progress: cannot read " + path + " (" + why + "); it is left as it is" + unsaved);
        }
        return out;
    }

    std::string moveError;
    const std::string aside = moveAside(path, moveError);
    if (aside.empty()) {
        log.write("progress: cannot read " + path + " (" + why + ") nor move it aside (" + moveError + ")" + unsaved);
        return out;
    }
    ProgressDb::Opened fresh = ProgressDb::open(path);
    if (!fresh.db) {
        log.write("progress: cannot read " + path + " (" + why + "); moved it to " + aside +
                  " but cannot start a new file (" + fresh.error + ")" + unsaved);
        return out;
    }
    log.write("progress: cannot read " + path + " (" + why + "); moved it to " + aside +
              " and started with empty progress");
    out.db = std::move(fresh.db);
    return out;
}

}  // namespace crestline
