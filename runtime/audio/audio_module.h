#pragma once
// The audio player lives in a module of its own, loaded at the first sound: the audio
// libraries it needs then cost the program's start nothing.
#include <cstddef>
#include <cstdint>

namespace rt::audio {

// Plays PCM samples, ending the sound that still plays; false when there is no audio output
// for them. The module keeps its own copy of the samples.
using PlayFunction = bool (*)(const uint8_t* samples, size_t length, uint16_t channels, uint32_t samplesPerSec,
                              uint16_t bitsPerSample);

inline constexpr const char* PlaySymbol = "tovpelko_audio_play";

}  // namespace rt::audio
