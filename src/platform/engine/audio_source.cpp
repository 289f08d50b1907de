/*
 * Makes five public sound settings reachable by name; the table lists no operations, so play() and
 * stop() are not among them.
 */
#include "platform/engine/audio_source.h"

namespace crestline {

ClassTable AudioSource::describe() {
    return TableBuilder<AudioSource>()
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnCreate", &AudioSource::playOnCreate);
}

}  // namespace crestline
