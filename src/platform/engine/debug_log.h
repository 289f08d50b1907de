#pragma once
// The debug log: single lines, each stamped with the game time, kept in memory (the headless
// report lists them) and echoed to stderr.

#include <string>
#include <vector>

namespace crestline {

// `text` with every byte that is not part of valid UTF-8 turned into U+FFFD, the way the
// headless report repairs its texts, so a line reads the same in the log and the report.
std::string validUtf8(std::string text);

class DebugLog {
public:
    struct Line {
        double time;
        std::string text;
    };

    void setClock(const double* now) { clock_ = now; }
    void setEcho(bool echo) { echo_ = echo; }
    // Newlines in `text` are folded into spaces so a line stays one line, and bytes that are
    // not UTF-8 become U+FFFD, so the line is valid text wherever it is shown.
    void write(std::string text);
    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;

private:
    const double* clock_ = nullptr;
    bool echo_ = true;
    std::vector<Line> lines_;
};

}  // namespace crestline
