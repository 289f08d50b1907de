#pragma once
// Where a committed flush goes after the file has it. A desktop's file system keeps the file
// already (this does nothing); a browser page keeps its files in memory and copies them to
// the browser's lasting storage here. Called on the thread that wrote the file.

#include <string>

namespace crestline {

void afterProgressCommitted(const std::string& path);

}  // namespace crestline
