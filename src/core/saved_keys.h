#pragma once
// Every key of the saved-progress store, in one place. Components never spell a key
// themselves: fixed keys are the constants below, indexed keys come from the functions
// ("Car" + 7 is "Car7": the prefix, then the index in decimal, no separator).
//
// The value 3 means owned, unlocked, switched on or reached; readers compare with kYes.

#include <string>
#include <string_view>

namespace crestline::keys {

inline constexpr int kYes = 3;

// Fixed keys.
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view SelectedLevel = "SelectedLevel";
inline constexpr std::string_view SelectedCar = "SelectedCar";
inline constexpr std::string_view CarID = "CarID";
inline constexpr std::string_view LevelID = "LevelID";
inline constexpr std::string_view EngineVolume = "EngineVolume";
inline constexpr std::string_view MusicVolume = "MusicVolume";
inline constexpr std::string_view ShowDistance = "ShowDistance";
inline constexpr std::string_view CoinAudio = "CoinAudio";
inline constexpr std::string_view Resolution = "Resolution";
inline constexpr std::string_view Quality = "Quality";
inline constexpr std::string_view Assistance = "Assistance";
inline constexpr std::string_view FirstRun = "FirstRun";   // text "True" once done
inline constexpr std::string_view Update = "Update";       // text "True" once granted
inline constexpr std::string_view Agree = "Agree";         // 1 once answered
// 1 once the player declined the policy: the ads must then not ask for personalised ones.
inline constexpr std::string_view PolicyRefused = "PolicyRefused";
inline constexpr std::string_view Loaded = "Loaded";       // 3 just reloaded, 7 running
inline constexpr std::string_view Out = "Out";             // 0 running, 1 lost panel shown
inline constexpr std::string_view RewardVideo = "rewardvdo";  // 2: last video not ready or failed
inline constexpr std::string_view AllScoreTemp = "AllScoreTemp";
inline constexpr std::string_view LastPosX = "lastPosX";
inline constexpr std::string_view LastPosY = "lastPosY";
inline constexpr std::string_view CurrentPos = "currentPos";

inline constexpr std::string_view kTrue = "True";

// The player's keys for an action ("Gas", "Brake", "Pause"): "GasKeys", ... (texts).
inline std::string boundKeys(std::string_view action) { return std::string(action) + "Keys"; }

// Keys of our own, beside the ones above (never changing what those mean).
// 3 hides the ghost of the world's best run; absent or anything else shows it.
inline constexpr std::string_view HideGhost = "HideGhost";
// The Online switch of the settings: 3 (or absent) lets the game check whether it is online,
// once the privacy prompt is answered (online_consent.h); anything else keeps it off the network.
inline constexpr std::string_view Online = "Online";
// 3 once the player picked a screen size in the settings. The first start stores a Resolution
// nobody chose, so the stored size alone cannot tell a relaunched game to take it.
inline constexpr std::string_view ResolutionChosen = "ResolutionChosen";

// The settings the first start writes. A reader that finds its key absent (a store that has
// never seen the main menu) takes these too, so such a level is neither silent nor without
// its distance bar.
namespace firstStart {
inline constexpr int Resolution = 2;
inline constexpr float EngineVolume = 0.74f;
inline constexpr float MusicVolume = 1.0f;
inline constexpr int ShowDistance = kYes;
inline constexpr int CoinAudio = kYes;
}  // namespace firstStart

// Indexed keys.
std::string indexed(std::string_view prefix, int index);
inline std::string car(int carIndex) { return indexed("Car", carIndex); }
inline std::string level(int worldIndex) { return indexed("Level", worldIndex); }
inline std::string engine(int carIndex) { return indexed("Engine", carIndex); }
inline std::string suspension(int carIndex) { return indexed("Suspension", carIndex); }
inline std::string fuel(int carIndex) { return indexed("Fuel", carIndex); }
inline std::string speed(int carIndex) { return indexed("Speed", carIndex); }

// The eight distance milestones of a world: "c500" + world ... "c4000" + world.
inline constexpr int kMilestoneDistances[8] = {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000};
std::string milestone(int distance, int worldIndex);

// Records and statistics per world and car: the name, the world, "Car", the car:
// "RunsPlayed" + 0 + "Car" + 1 is RunsPlayed0Car1. Integers but for TimeDriven (float seconds).
namespace stat {
inline constexpr std::string_view BestDistance = "BestDistance";  // farthest whole x of a run
inline constexpr std::string_view RunsPlayed = "RunsPlayed";
inline constexpr std::string_view CoinsEarned = "CoinsEarned";    // pickups and awards
inline constexpr std::string_view Crashes = "Crashes";            // losses on the roof
inline constexpr std::string_view FuelCans = "FuelCans";
inline constexpr std::string_view TimeDriven = "TimeDriven";      // seconds of game time
}  // namespace stat
std::string statistic(std::string_view name, int worldIndex, int carIndex);

}  // namespace crestline::keys
