/*
 * Collects text entries in a temporary file that the first append creates, then streams them into
 * an open report file on copyTo. Appending does not report a failed write; the stream's error flag
 * keeps it until copyTo throws.
 */
#include "report_spool.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace crestline {

namespace {

std::FILE* unnamedTemporaryFile(const std::string& what) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) folder = "/tmp";
    std::string pattern = (folder / "crestline-report-XXXXXX").string();
    // mkstemp fills in the X's in place, so pattern then holds the name unlink needs.
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        throw std::invalid_argument("cannot keep the report's " + what + " in " + folder.string() + " (" +
                                    std::strerror(errno) + ")");
    // Unnamed at once: nothing is left behind, whatever way the process ends.
    unlink(pattern.c_str());
    std::FILE* file = fdopen(fd, "w+b");
    if (!file) {
        close(fd);
        throw std::invalid_argument("cannot keep the report's " + what + " (" + std::strerror(errno) + ")");
    }
    return file;
}

}  // namespace

ReportSpool::~ReportSpool() {
    if (file_) std::fclose(file_);
}

void ReportSpool::append(const std::string& entry) {
    if (!file_) file_ = unnamedTemporaryFile(what_);
    if (entries_++ > 0) std::fputs(",\n", file_);
    std::fwrite(entry.data(), 1, entry.size(), file_);
}

void ReportSpool::copyTo(std::FILE* out) {
    if (!file_) return;
    // Reading after writing on one stream needs a flush or a seek between; ferror also catches
    // writes that failed in append.
    if (std::fflush(file_) != 0 || std::ferror(file_) || std::fseek(file_, 0, SEEK_SET) != 0)
        throw std::invalid_argument("cannot keep the report's " + what_ + ": the temporary folder is full or gone");
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) std::fwrite(buffer, 1, n, out);
    if (std::ferror(file_)) throw std::invalid_argument("cannot read the report's " + what_ + " back");
    // Back to the end, so a later append continues the list.
    std::fseek(file_, 0, SEEK_END);
}

}  // namespace crestline
