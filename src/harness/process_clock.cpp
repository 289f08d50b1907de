#include "process_clock.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace crestline {

namespace {

const auto programStart = std::chrono::steady_clock::now();

// The process's start in seconds since boot: field 22 of /proc/self/stat, in clock ticks.
// The name in field 2 may hold spaces and parentheses, so the fields are counted from its
// closing parenthesis.
bool processStartSinceBoot(double& seconds) {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) {
            const long ticks = sysconf(_SC_CLK_TCK);
            if (ticks <= 0) return false;
            char* end = nullptr;
            const double count = std::strtod(field.c_str(), &end);
            if (end == field.c_str()) return false;
            seconds = count / static_cast<double>(ticks);
            return true;
        }
    return false;
}

}  // namespace

double secondsSinceProcessStart() {
    double started = 0;
    timespec now{};
    if (processStartSinceBoot(started) && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        const double since = static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - started;
        if (since >= 0) return since;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - programStart).count();
}

}  // namespace crestline
