#include "core/coin_text.h"

namespace crestline {

std::string coinText(long long coins) {
    // The magnitude as unsigned, so the most negative value has one too.
    unsigned long long magnitude = coins < 0 ? 0ULL - static_cast<unsigned long long>(coins) : coins;
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return coins < 0 ? "-" + out : out;
}

}  // namespace crestline
