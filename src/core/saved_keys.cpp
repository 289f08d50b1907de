/*
 * Builds keys by joining text and decimal indexes: milestone(500, 2) gives "c5002".
 */
#include "core/saved_keys.h"

namespace crestline::keys {

std::string indexed(std::string_view prefix, int index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

std::string milestone(int distance, int worldIndex) {
    return indexed("c" + std::to_string(distance), worldIndex);
}

// The "Car" between the indexes keeps world 1, car 12 apart from world 11, car 2.
std::string statistic(std::string_view name, int worldIndex, int carIndex) {
    return indexed(indexed(name, worldIndex) + "Car", carIndex);
}

}  // namespace crestline::keys
