#pragma once
// What the build was made for, where the platform's own code must differ. The build defines
// CRESTLINE_BROWSER for a page (WebAssembly); everything else is a desktop or a phone.

namespace crestline {

#if defined(CRESTLINE_BROWSER)
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif
// A page runs on the browser's one thread: work that would go to helper threads runs in
// place, and nothing waits for the display (the browser calls each frame when it is due).
inline constexpr bool kHasThreads = !kInBrowser;

}  // namespace crestline
