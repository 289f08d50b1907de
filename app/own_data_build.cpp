// The data of the game, its tests and its tools run from the build: the project's assets
// folder and the build's baked art. Only binaries that stay in the build link this.
#include "data_folders.h"

namespace crestline {

OwnData ownData() { return {CRESTLINE_ASSET_DIR, CRESTLINE_BAKED_DIR}; }

}  // namespace crestline
