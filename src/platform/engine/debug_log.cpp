#include "platform/engine/debug_log.h"

#include <cstdio>

namespace crestline {

void DebugLog::write(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    double t = clock_ ? *clock_ : 0.0;
    if (echo_) std::fprintf(stderr, "[%8.3f] %s\n", t, text.c_str());
    lines_.push_back({t, std::move(text)});
}

bool DebugLog::contains(std::string_view text) const {
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace crestline
