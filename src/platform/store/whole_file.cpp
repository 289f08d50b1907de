/*
 * Reads a small file into a string, and replaces one by way of a temporary file. The write path
 * fills and syncs the temporary, closes it, renames it over the target and then syncs the folder;
 * a failure before or at the rename removes the temporary and leaves the target alone.
 */
#include "platform/store/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace crestline {

std::optional<std::string> readWholeFile(const std::string& path) {
    struct stat info {};
    // Only a plain file: a folder or a named pipe under the name is nothing of ours.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    // An empty file sets failbit on content, which is not tested, so the result is an empty string
    // rather than nullopt.
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

namespace {
bool writeAll(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may be partial: if 4 of 10 bytes go out, the next pass sends 6 from offset 4.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    // "a/b" gives "a", "/b" gives "/" and "b" gives ".".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool writeFileWhole(const std::string& path, const std::string& content, std::string& error) {
    // Staying in the target's folder keeps the rename within one file system; the process id keeps
    // two processes from sharing a temporary.
    std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    // Saved now because close() may overwrite errno.
    int saved = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        saved = errno;
    }
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(written ? errno : saved);
        ::unlink(temporary.c_str());
        return false;
    }
    // The new name itself reaches the disk with the folder.
    if (int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace crestline
