#include "platform/engine/debug_log.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace crestline {

// Lines carry paths, stored texts and names from the command line, none of which need be
// UTF-8. The JSON library's own repair keeps the log's text and the report's the same.
std::string validUtf8(std::string text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return text;
    using nlohmann::json;
    std::string repaired = json(std::move(text)).dump(-1, ' ', false, json::error_handler_t::replace);
    return json::parse(repaired).get<std::string>();
}

void DebugLog::write(std::string text) {
    text = validUtf8(std::move(text));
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
