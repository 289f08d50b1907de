#pragma once
// What `crestline --help` prints: every option, the input-script actions, the environment
// and the exit statuses, within 80 columns. The manual page is made from the same text
// (manual_page.h), and docs/command-line.md quotes it.

namespace crestline {

const char* usage();

}  // namespace crestline
