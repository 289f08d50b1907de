#pragma once
// The face every text of the game is drawn in: DejaVu Sans Bold, found through fontconfig
// (on Debian it comes with fonts-dejavu-core). Without it every label would be empty, so a
// launch that cannot find it stops with one line instead.

#include <optional>
#include <stdexcept>
#include <string>

namespace crestline {

class FontMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The font file, or nothing when fontconfig knows no DejaVu Sans in a bold weight. Looked up
// once a process.
const std::optional<std::string>& textFontFile();
// The font file; throws FontMissing with a line saying what to install.
const std::string& requireTextFont();

}  // namespace crestline
