#pragma once
// The manual page (crestline.6) made from the text of --help, so the two never part. The
// build writes it with the crestline_manual tool (app/manual/main.cpp).

#include <string>
#include <string_view>

namespace crestline {

// `help` laid out as in usage_text.cpp; `date` as YYYY-MM-DD.
std::string manualPage(std::string_view help, std::string_view version, std::string_view date);

}  // namespace crestline
