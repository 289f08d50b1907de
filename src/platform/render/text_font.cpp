#include "platform/render/text_font.h"

#if !defined(CRESTLINE_FONT_FILE)
#include <fontconfig/fontconfig.h>
#endif

#include <cstring>
#include <filesystem>
#include <memory>

namespace crestline {

namespace {

constexpr const char* kFamily = "DejaVu Sans";

#if defined(CRESTLINE_FONT_FILE)
// The build named the file: it is there or the font is missing.
std::optional<std::string> lookUp() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(CRESTLINE_FONT_FILE, error)) return std::nullopt;
    return std::string(CRESTLINE_FONT_FILE);
}
#else

// Fontconfig always names some font, the nearest it has: only the family itself in a bold
// weight will do, as the game's labels are laid out for its widths (and a regular face that
// fontconfig would embolden is drawn regular).
std::optional<std::string> lookUp() {
    // A configuration of our own, so nothing of the process's global one is kept.
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
    if (!config) return std::nullopt;
    using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
    Pattern wanted(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config.get(), wanted.get(), &result), FcPatternDestroy);
    if (!match) return std::nullopt;
    bool family = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i)
        family = family || std::strcmp(reinterpret_cast<const char*>(name), kFamily) == 0;
    int weight = 0;
    FcChar8* file = nullptr;
    if (!family || FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight) != FcResultMatch ||
        weight < FC_WEIGHT_BOLD || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(file));
}
#endif

}  // namespace

const std::optional<std::string>& textFontFile() {
    static const std::optional<std::string> file = lookUp();
    return file;
}

const std::string& requireTextFont() {
    if (const auto& file = textFontFile()) return *file;
    throw FontMissing(std::string("the font ") + kFamily +
                      " Bold is not installed, and every text would be blank (on Debian: apt install fonts-dejavu-core)");
}

}  // namespace crestline
