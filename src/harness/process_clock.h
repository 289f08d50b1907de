#pragma once
// Wall time since this process started, for the first-frame figure of the report.

namespace crestline {

// Seconds from the moment the system started the process (its start time in /proc, which
// counts the program's loading too) to now; from the program's own start where the system
// does not tell.
double secondsSinceProcessStart();

}  // namespace crestline
