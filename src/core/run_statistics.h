#pragma once
// What each world run adds to the records of its world and car, and the records read back
// (the run's HUD, the records panel). Kept under the statistic keys of saved_keys.h.

#include "platform/store/saved_progress.h"

namespace crestline {

// One run's tally, as the run manager counts it.
struct RunTally {
    float distance = 0;  // the farthest x reached
    int coins = 0;       // coins earned: pickups and awards
    int fuelCans = 0;
    int crashes = 0;     // times the car was lost on its roof (a continue may follow)
    float seconds = 0;   // game time driven, pauses and end panels left out
};

struct CarRecords {
    int bestDistance = 0;
    int runs = 0;
    int coins = 0;
    int crashes = 0;
    int fuelCans = 0;
    float seconds = 0;
};

// Car indexes a record is looked for under: every car the developer codes can unlock.
inline constexpr int kRecordedCars = 100;

void addRun(SavedProgress& store, int world, int car, const RunTally& run);
CarRecords recordsOf(const SavedProgress& store, int world, int car);
// The farthest any car has driven on the world, 0 when none has.
int worldRecord(const SavedProgress& store, int world);

}  // namespace crestline
