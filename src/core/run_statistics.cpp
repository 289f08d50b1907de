/*
 * Folds a run into the totals of its world and car in the store, and reads them back. Writing and
 * reading build their keys through the same statistic() call, so both must pass name, world and
 * car alike. Nothing marks a run as counted: calling addRun() twice for one run counts it twice.
 */
#include "core/run_statistics.h"

#include <algorithm>
#include <cmath>

#include "core/coin_math.h"
#include "core/saved_keys.h"

namespace crestline {

void addRun(SavedProgress& store, int world, int car, const RunTally& run) {
    using namespace keys;
    auto add = [&](std::string_view name, int value) {
        std::string key = statistic(name, world, car);
        store.writeInt(key, addSaturating(store.readInt(key), value));
    };
    std::string best = statistic(stat::BestDistance, world, car);
    // Clamped, then floored: 123.9 is kept as 123, and -4.2 becomes 0, which does not beat a
    // record of 0.
    int distance = static_cast<int>(std::floor(std::max(0.f, run.distance)));
    if (distance > store.readInt(best)) store.writeInt(best, distance);
    add(stat::RunsPlayed, 1);
    add(stat::CoinsEarned, run.coins);
    add(stat::Crashes, run.crashes);
    add(stat::FuelCans, run.fuelCans);
    std::string time = statistic(stat::TimeDriven, world, car);
    store.writeFloat(time, store.readFloat(time) + run.seconds);
}

CarRecords recordsOf(const SavedProgress& store, int world, int car) {
    using namespace keys;
    return {store.readInt(statistic(stat::BestDistance, world, car)), store.readInt(statistic(stat::RunsPlayed, world, car)),
            store.readInt(statistic(stat::CoinsEarned, world, car)),  store.readInt(statistic(stat::Crashes, world, car)),
            store.readInt(statistic(stat::FuelCans, world, car)),     store.readFloat(statistic(stat::TimeDriven, world, car))};
}

int worldRecord(const SavedProgress& store, int world) {
    int best = 0;
    // Costs one store read per car index, a hundred per call.
    for (int car = 0; car < kRecordedCars; ++car)
        best = std::max(best, store.readInt(keys::statistic(keys::stat::BestDistance, world, car)));
    return best;
}

}  // namespace crestline
