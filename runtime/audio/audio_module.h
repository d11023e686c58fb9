#pragma once
// The audio player lives in a module of its own, loaded after the first frame: the audio
// libraries it needs then cost the program's start nothing.
#include <cstdint>

#include "runtime/wave.h"

namespace rt::audio {

// Starts the player's thread, which reaches for the audio server at once; the application
// name is what the server shows for the program's sounds.
using StartFunction = void (*)(const char* applicationName);

// Hands a request to the player's thread and returns once its sound has started, or after a
// short wait at the latest (see PulseServer::Request). It ends the sound in progress and
// plays the samples of a wave image that ParseWaveImage has read; with no wave, or one
// without samples, it only ends the sound. The player keeps its own copy of the samples.
// False when nothing can be heard: no samples, or no audio server as far as the player knows.
using PlayFunction = bool (*)(const uint8_t* image, const WaveImage* wave);

inline constexpr const char* StartSymbol = "tovpelko_audio_start";
inline constexpr const char* PlaySymbol = "tovpelko_audio_play";

}  // namespace rt::audio
