#pragma once
// One of the report's long lists (samples, sounds) kept on disk while the run goes: each entry
// is appended as text the moment it is known, so a run of any length holds none of them in
// memory, and the whole list is copied into the report when the report is written.

#include <cstdio>
#include <string>

namespace crestline {

class ReportSpool {
public:
    // `what` names the list in the messages ("samples").
    explicit ReportSpool(std::string what) : what_(std::move(what)) {}
    ~ReportSpool();
    ReportSpool(const ReportSpool&) = delete;
    ReportSpool& operator=(const ReportSpool&) = delete;

    // One entry's text, as it stands in the report. The file (unnamed, in the temporary folder,
    // gone with the process) is made for the first one. Throws std::invalid_argument when it
    // cannot be made.
    void append(const std::string& entry);
    bool empty() const { return entries_ == 0; }
    // Every entry so far, one after another with ",\n" between them. Throws
    // std::invalid_argument when the spool could not be written (a full temporary folder).
    void copyTo(std::FILE* out);

private:
    std::string what_;
    std::FILE* file_ = nullptr;
    long long entries_ = 0;
};

}  // namespace crestline
