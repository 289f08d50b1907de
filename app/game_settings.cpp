/*
 * Reads the JSON settings file over a GameSettings that starts at its defaults, so a key left out
 * keeps its default and an unknown key is passed over. The text is loaded whole, parsed, then
 * taken section by section, with the ads section handed to a helper. Each value has its type, and
 * where needed its range, checked before it is copied. A wrong one goes to one shared callback
 * that throws, so the first mistake ends the reading and no half-filled settings reach the caller.
 */
#include "game_settings.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "menus/settings/cheat_codes.h"
#include "platform/store/whole_file.h"

namespace crestline {

namespace {

// Fail has to throw: nothing here returns after calling it, so a callback that came back would let
// the bad value be copied. It is a template parameter because the caller passes a lambda, whose
// type has no name.
template <class Fail>
void readAdSettings(const nlohmann::json& ads, HouseAdSettings& to, Fail& fail) {
    if (!ads.is_object()) fail("ads", "an object");
    auto seconds = [&](const char* name, double& field) {
        if (!ads.contains(name)) return;
        // The type is tested first, since get<double>() on a text would throw the library's own
        // error, which does not name the setting.
        if (!ads[name].is_number() || !(ads[name].get<double>() >= 0)) fail(std::string("ads.") + name, "a number of seconds, 0 or more");
        field = ads[name];
    };
    seconds("loadSeconds", to.loadSeconds);
    seconds("closeDelaySeconds", to.closeDelaySeconds);
    seconds("videoSeconds", to.videoSeconds);
    if (ads.contains("fillRate")) {
        const auto& f = ads["fillRate"];
        if (!f.is_number() || !(f.get<double>() >= 0 && f.get<double>() <= 1)) fail("ads.fillRate", "a number from 0 to 1");
        to.fillRate = f;
    }
    // Each pair is copied, but it holds a pointer to the field, so the write still lands in the
    // settings.
    for (auto [name, field] : {std::pair{"failLoads", &to.failLoads}, std::pair{"testMode", &to.testMode}}) {
        if (!ads.contains(name)) continue;
        if (!ads[name].is_boolean()) fail(std::string("ads.") + name, "true or false");
        *field = ads[name];
    }
    for (auto [name, field] : {std::pair{"appId", &to.appId}, std::pair{"bannerId", &to.bannerId},
                               std::pair{"interstitialId", &to.interstitialId},
                               std::pair{"rewardedVideoId", &to.rewardedVideoId},
                               std::pair{"videoGameId", &to.videoGameId}}) {
        if (!ads.contains(name)) continue;
        if (!ads[name].is_string()) fail(std::string("ads.") + name, "a text");
        *field = ads[name].template get<std::string>();
    }
    if (ads.contains("campaigns")) {
        const auto& list = ads["campaigns"];
        if (!list.is_array() || list.empty()) fail("ads.campaigns", "a list of at least one house ad");
        // The file's list replaces the default campaigns instead of adding to them. It is known
        // not to be empty by now, so at least one campaign remains.
        to.campaigns.clear();
        for (const auto& c : list) {
            if (!c.is_object()) fail("ads.campaigns", "a list of objects");
            // Made anew for each entry, so a key left out here cannot pick up the value of the
            // entry before.
            HouseCampaign campaign;
            for (auto [name, field] : {std::pair{"picture", &campaign.picture}, std::pair{"car", &campaign.car},
                                       std::pair{"headline", &campaign.headline}}) {
                if (!c.contains(name)) continue;
                if (!c[name].is_string()) fail(std::string("ads.campaigns.") + name, "a text");
                *field = c[name].template get<std::string>();
            }
            to.campaigns.push_back(std::move(campaign));
        }
    }
}

}  // namespace

GameSettings readGameSettings(const std::string& path) {
    GameSettings settings;
    std::error_code ec;
    // With the error code given, a path that cannot be looked up also counts as absent and gives
    // the defaults instead of throwing.
    if (!std::filesystem::exists(path, ec)) return settings;
    // A folder or a pipe under the name has no settings in it, and reading it as a stream
    // fails deep in the library with a message that names nothing.
    std::optional<std::string> text = readWholeFile(path);
    if (!text)
        throw std::invalid_argument(path + (std::filesystem::is_directory(path, ec) ? " is a folder" : " cannot be read") +
                                    ", not a settings file");
    // The arguments after the text mean no callback, no exceptions and comments allowed. Bad
    // syntax, or an empty file, thus comes back as a discarded value, which the next check reports
    // with the file's name.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false, true);
    if (json.is_discarded() || !json.is_object()) throw std::invalid_argument(path + ": not a JSON object");
    // A timeoutSeconds of 0 in the probe section, for example, ends with: setting
    // "probe.timeoutSeconds" must be a positive number.
    auto fail = [&](const std::string& key, const char* wanted) {
        throw std::invalid_argument(path + ": setting \"" + key + "\" must be " + wanted);
    };
    if (json.contains("probe")) {
        const auto& probe = json["probe"];
        if (!probe.is_object()) fail("probe", "an object");
        if (probe.contains("address")) {
            if (!probe["address"].is_string()) fail("probe.address", "a text");
            settings.probe.address = probe["address"];
        }
        if (probe.contains("timeoutSeconds")) {
            // Zero is refused here, while the ad times accept it.
            if (!probe["timeoutSeconds"].is_number() || !(probe["timeoutSeconds"].get<double>() > 0))
                fail("probe.timeoutSeconds", "a positive number");
            settings.probe.timeoutSeconds = probe["timeoutSeconds"];
        }
    }
    if (json.contains("links")) {
        const auto& links = json["links"];
        if (!links.is_object()) fail("links", "an object");
        StoreLinks& to = settings.menu.links;
        for (auto [name, field] : {std::pair{"webBase", &to.webBase}, std::pair{"appScheme", &to.appScheme},
                                   std::pair{"packageName", &to.packageName},
                                   std::pair{"developerPage", &to.developerPage},
                                   std::pair{"assetStorePage", &to.assetStorePage}}) {
            if (!links.contains(name)) continue;
            if (!links[name].is_string()) fail(std::string("links.") + name, "a text");
            *field = links[name].get<std::string>();
        }
    }
    // These two switches stand at the top level of the file, though they are kept with the menu's
    // settings.
    for (auto [name, field] : {std::pair{"developerKeys", &settings.menu.developerKeys},
                               std::pair{"cheats", &settings.menu.cheats}}) {
        if (!json.contains(name)) continue;
        if (!json[name].is_boolean()) fail(name, "true or false");
        *field = json[name];
    }
    if (json.contains("cheatCodes")) {
        const auto& codes = json["cheatCodes"];
        // An empty list passes, as all_of is true when there is nothing to test.
        if (!codes.is_array() || !std::all_of(codes.begin(), codes.end(), [](auto& c) { return c.is_string(); }))
            fail("cheatCodes", "a list of texts");
        settings.menu.cheatCodes = codes.get<std::vector<std::string>>();
        // The checker's text completes the "must be" message, and an empty one means the codes are
        // accepted. Declared in the if, the string outlives the call that reads its c_str().
        if (std::string wrong = checkCheatCodes(settings.menu.cheatCodes); !wrong.empty()) fail("cheatCodes", wrong.c_str());
    }
    if (json.contains("ads")) readAdSettings(json["ads"], settings.ads, fail);
    return settings;
}

}  // namespace crestline
