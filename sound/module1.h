#pragma once
// The game's sound effects, played from the wave images stored as resources "SOUNDS" 1 to 4.
#include <cstdint>
#include <vector>

namespace Module1 {

// Sound effect numbers, equal to the resource ids.
inline constexpr int16_t SoundPickUp = 1;
inline constexpr int16_t SoundPutDown = 2;
inline constexpr int16_t SoundTowerFinished = 3;
inline constexpr int16_t SoundAboutOpened = 4;

// The image of the sound asked for last; the playing sound reads from these bytes.
extern std::vector<uint8_t> SoundBuffer;

// Starts sound effect n and returns at once, after the waiting events have been handled:
// handlers of the program may run inside the caller.
void PlaySoundEffect(int16_t n);

}  // namespace Module1
