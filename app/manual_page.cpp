#include "manual_page.h"

#include <cctype>
#include <sstream>

namespace crestline {

namespace {

// Text as roff shows it as it is: a backslash is \e, a hyphen a real minus (options are typed
// with it), and a line that would start with a request starts with a zero-width character.
std::string roff(std::string_view text) {
    std::string out;
    if (!text.empty() && (text.front() == '.' || text.front() == '\'')) out = "\\&";
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    return out;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trimmedLeft(std::string_view line, std::size_t& indent) {
    indent = line.find_first_not_of(' ');
    if (indent == std::string_view::npos) indent = line.size();
    return line.substr(indent);
}

}  // namespace

std::string manualPage(std::string_view help, std::string_view version, std::string_view date) {
    // Deeper than a term's own indent: the line goes on with the text of the term above.
    constexpr std::size_t kContinued = 6;
    std::ostringstream page;
    page << ".TH CRESTLINE 6 \"" << date << "\" \"crestline " << version << "\" \"Games\"\n"
         // Paths and options are not to be broken at a hyphen, nor spread to the right edge.
         << ".nh\n.ad l\n"
         << ".SH NAME\ncrestline \\- a side-view physics driving game\n";
    std::istringstream lines{std::string(help)};
    std::string line;
    bool inProse = false, started = false;
    while (std::getline(lines, line)) {
        std::string_view l = line;
        if (!started) {
            started = true;
            constexpr std::string_view kUsage = "Usage: crestline";
            if (l.starts_with(kUsage)) {
                page << ".SH SYNOPSIS\n\\fBcrestline\\fR" << roff(l.substr(kUsage.size())) << "\n.SH DESCRIPTION\n";
                continue;
            }
        }
        std::size_t indent = 0;
        std::string_view text = trimmedLeft(l, indent);
        if (text.empty()) {
            inProse = false;
        } else if (indent == 0 && text.back() == ':') {
            std::string title = upper(text.substr(0, text.size() - 1));
            page << ".SH " << (title.find(' ') != std::string::npos ? "\"" + title + "\"" : title) << "\n";
            inProse = false;
        } else if (indent == 0) {
            if (!inProse) page << ".PP\n";
            page << roff(text) << "\n";
            inProse = true;
        } else if (indent >= kContinued) {
            page << roff(text) << "\n";
        } else {
            std::size_t gap = text.find("  ");
            std::string_view term = text.substr(0, gap);
            page << ".TP\n\\fB" << roff(term) << "\\fR\n";
            if (gap != std::string_view::npos) {
                std::size_t start = text.find_first_not_of(' ', gap);
                page << roff(text.substr(start)) << "\n";
            }
            inProse = false;
        }
    }
    return page.str();
}

}  // namespace crestline
