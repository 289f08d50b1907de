// What the page's standard library (libc++ 13) lacks of C++20 and the game uses, read before
// every source of the browser build (-include): std::bit_cast, and from_chars and to_chars for
// floating point. Each piece steps aside once the library has it.
#pragma once
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

#if !defined(__cpp_lib_to_chars)
namespace crestline_gaps {

// The grammar of from_chars (general format): no leading blanks or '+', no hexadecimal; what
// it reads, strtod reads the same way.
template <class T>
from_chars_result readFloat(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, errc::invalid_argument};
    // "0x1p3" is 0 followed by other text, as from_chars reads it.
    const bool hex = p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    string text(first, hex ? p + 1 : last);
    char* end = nullptr;
    errno = 0;
    const T read = is_same_v<T, float> ? static_cast<T>(strtof(text.c_str(), &end)) : static_cast<T>(strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (isinf(read) || read == 0)) return {stop, errc::result_out_of_range};
    value = read;
    return {stop, errc{}};
}

// The fewest significant digits that read back as the same value, written as %f or %e
// would write them, whichever is shorter (%f on a tie): what shortest to_chars writes.
template <class T>
to_chars_result writeFloat(char* first, char* last, T value) {
    char text[64];
    if (isnan(value)) snprintf(text, sizeof text, signbit(value) ? "-nan" : "nan");
    else if (isinf(value)) snprintf(text, sizeof text, value < 0 ? "-inf" : "inf");
    else {
        const int most = is_same_v<T, float> ? 9 : 17;
        int digits = 1;
        char scientific[64];
        for (; digits <= most; ++digits) {
            snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
            const T back = is_same_v<T, float> ? static_cast<T>(strtof(scientific, nullptr)) : static_cast<T>(strtod(scientific, nullptr));
            if (back == value) break;
        }
        const int exponent = atoi(strchr(scientific, 'e') + 1);
        const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
        char fixed[400];
        snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
        snprintf(text, sizeof text, "%s", strlen(fixed) <= strlen(scientific) ? fixed : scientific);
    }
    const size_t size = strlen(text);
    if (static_cast<size_t>(last - first) < size) return {last, errc::value_too_large};
    memcpy(first, text, size);
    return {first + size, errc{}};
}

}  // namespace crestline_gaps

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return crestline_gaps::readFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return crestline_gaps::readFloat(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) { return crestline_gaps::writeFloat(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, double value) { return crestline_gaps::writeFloat(first, last, value); }
#endif

}  // namespace std
