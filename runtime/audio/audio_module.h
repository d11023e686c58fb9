#pragma once
// The audio player lives in a module of its own, loaded at the first sound: the audio
// libraries it needs then cost the program's start nothing.
#include <cstdint>

#include "runtime/wave.h"

namespace rt::audio {

// Plays the samples of a wave image that ParseWaveImage has read, ending the sound that
// still plays; false when there is no audio output for them. The module keeps its own copy
// of the samples.
using PlayFunction = bool (*)(const uint8_t* image, const WaveImage& wave);

inline constexpr const char* PlaySymbol = "tovpelko_audio_play";

}  // namespace rt::audio
