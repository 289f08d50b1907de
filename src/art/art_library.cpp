// The names of the art library and each world's colours.
#include <array>

#include "art/art_parts.h"

namespace crestline {

using paint::hex;

// These words are the suffixes of the per-world art names: themePicture appends them and drawArt
// matches against them, so changing one here renames that world's pieces for both.
const char* themeName(WorldTheme theme) {
    switch (theme) {
        case WorldTheme::Desert: return "desert";
        case WorldTheme::City: return "city";
        case WorldTheme::Ice: return "ice";
        case WorldTheme::Night: return "night";
        case WorldTheme::Forest: return "forest";
    }
    // Reached only by a value outside the five cases, which then counts as the desert.
    return "desert";
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const ThemeArt& themeArt(WorldTheme theme) {
    // The rows are picked by the theme's numeric value and the colours fill ThemeArt by position,
    // so both the row order and the colour order within a row have to follow their declarations.
    static const std::array<ThemeArt, 5> themes{{
        // Desert: warm haze, sandstone and a sand crust.
        {hex(0x3f9be0), hex(0xffe3a6), hex(0xeab67a), hex(0xcf8a4a), hex(0xc27a3e), hex(0x7d4724), hex(0xf3d684),
         hex(0xd6a653), hex(0xe9cf9f)},
        // City: clear blue over a hazy skyline, an asphalt street over its grey gravel bed.
        {hex(0x4fa8f5), hex(0xd9f0ff), hex(0xa9bfd6), hex(0x60799a), hex(0x77726b), hex(0x3c3935), hex(0x4b4e56),
         hex(0x2c2e33), hex(0xb9b4ac)},
        // Ice: pale sky, blue-white peaks, snow over frozen rock.
        {hex(0x6dbff0), hex(0xeef9ff), hex(0xc8e0f1), hex(0x95bfdb), hex(0x7fa6c4), hex(0x3f6283), hex(0xffffff),
         hex(0xc4def2), hex(0xf4fbff)},
        // Night: deep navy, lit windows, moonlit grass.
        {hex(0x0a1030), hex(0x3e2d6e), hex(0x2b3063), hex(0x191c40), hex(0x3b3354), hex(0x1b1829), hex(0x3f8a62),
         hex(0x1f4a38), hex(0x9a94b8)},
        // Forest: soft green haze, pines, lush grass over dark loam.
        {hex(0x52b2ee), hex(0xe1f7e4), hex(0x92c79d), hex(0x4a9a58), hex(0x7a5234), hex(0x43291a), hex(0x6bc93a),
         hex(0x378524), hex(0xc2a57f)},
    }};
    // There is no range check and no fallback as in themeName: the value has to be one of the five
    // rows.
    return themes[static_cast<std::size_t>(theme)];
}

namespace {
// Deep down the ground tile is tinted from the ground colour towards the deep one.
Color groundDeepTint(WorldTheme theme) {
    const ThemeArt& art = themeArt(theme);
    // The factor that turns a channel of the ground colour into the deep one when multiplied: 0.8
    // on top and 0.4 below give 0.5. A zero on top gives 1 instead of a division by zero, and the
    // clamp keeps the tint from brightening a channel.
    auto ratio = [](float deep, float top) { return top > 0 ? clamp(deep / top, 0.f, 1.f) : 1.f; };
    return {ratio(art.groundDeep.r, art.ground.r), ratio(art.groundDeep.g, art.ground.g),
            ratio(art.groundDeep.b, art.ground.b), 1};
}
}  // namespace

// Joins part and world with an underscore, as in "sky_city"; drawArt takes the same form apart
// again.
std::string themePicture(WorldTheme theme, std::string_view part) {
    return std::string(part) + "_" + themeName(theme);
}

// Built once, in the order worlds, fixed pieces, props. The list is kept apart from drawArt's
// branches, so a new piece needs an entry here as well as a way to be drawn there.
const std::vector<std::string>& artNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (WorldTheme t : kWorldThemes)
            for (const char* part : {"sky", "far", "near", "ground", "edge", "ad", "world"}) n.push_back(themePicture(t, part));
        for (const char* name :
             {"car_jeep", "car_truck", "car_buggy", "preview_jeep", "preview_truck", "preview_buggy", "wheel", "wheel_truck", "wheel_buggy", "coin", "fuel_can", "dust",
              "smoke", "panel", "panel_light", "button", "button_orange", "button_blue", "button_red", "pedal_gas",
              "pedal_brake", "pause", "dial_speed", "dial_boost", "dial_fuel", "needle", "fuel_gauge", "award_box", "loading",
              "white", "circle", "pill", "ad_banner", "ad_close", "record_flag", "rope", "crate", "swipe_hint", "mine"})
            n.push_back(name);
        for (const std::string& name : art::propNames()) n.push_back(name);
        return n;
    }();
    return names;
}

// World pieces are tried first by their suffix, then the prefixed families, then single names, and
// what is left goes to art::ui.
ArtPiece drawArt(std::string_view name) {
    for (WorldTheme t : kWorldThemes) {
        std::string_view suffix = themeName(t);
        // The length test comes first because the index of the underscore is unsigned and would
        // wrap on a short name. For "ground_ice" the suffix has 3 letters, the underscore sits at
        // index 6 and the part is "ground".
        if (name.size() <= suffix.size() + 1 || !name.ends_with(suffix) || name[name.size() - suffix.size() - 1] != '_') continue;
        std::string_view part = name.substr(0, name.size() - suffix.size() - 1);
        if (part == "sky") return {art::sky(t), {}};
        if (part == "far") return {art::farHills(t), {}};
        if (part == "near") return {art::nearHills(t), {}};
        if (part == "ground") return {art::groundTile(t), {.deepTint = groundDeepTint(t)}};
        if (part == "edge") return {art::edgeStrip(t), {}};
        if (part == "ad") return {art::adPoster(t), {}};
        if (part == "world") return {art::worldPreview(t), {}};
    }
    if (name.starts_with("car_")) {
        std::string_view v = name.substr(4);
        if (v == "jeep" || v == "truck" || v == "buggy") return {art::carBody(v), {}};
        // An unknown variant ends here with an empty piece and does not fall through to art::ui.
        return {};
    }
    if (name.starts_with("preview_")) {
        std::string_view v = name.substr(8);
        if (v == "jeep" || v == "truck" || v == "buggy") return {art::carPreview(v), {}};
        return {};
    }
    // The prop family gets its whole name, prefix included, because art::prop compares against
    // full names.
    if (name.starts_with("prop_")) return {art::prop(name), {}};
    if (name == "wheel") return {art::wheel(""), {.keepAspect = true}};
    if (name == "wheel_truck") return {art::wheel("truck"), {.keepAspect = true}};
    if (name == "wheel_buggy") return {art::wheel("buggy"), {.keepAspect = true}};
    if (name == "coin") return {art::coin(), {.keepAspect = true}};
    if (name == "fuel_can") return {art::fuelCan(), {.keepAspect = true}};
    if (name == "dust") return {art::dustPuff(), {.keepAspect = true}};
    if (name == "smoke") return {art::smokePuff(), {.keepAspect = true}};
    if (name == "ad_banner") return {art::adBanner(), {}};
    if (name == "ad_close") return {art::adClose(), {.keepAspect = true}};
    if (name == "rope") return {art::ropeStrip(), {}};
    if (name == "crate") return {art::crate(), {.keepAspect = true}};
    if (name == "swipe_hint") return {art::swipeHint(), {.keepAspect = true}};
    if (name == "mine") return {art::mine(), {.keepAspect = true}};
    // Names from the list without a branch above, such as "panel" or "needle", are drawn here.
    return art::ui(name);
}

}  // namespace crestline
