#pragma once
// The multimedia player: wave images played from memory.
#include <cstdint>
#include <span>

namespace rt {

inline constexpr uint32_t SND_SYNC = 0x0000;
inline constexpr uint32_t SND_ASYNC = 0x0001;      // return as soon as the sound has started
inline constexpr uint32_t SND_NODEFAULT = 0x0002;  // no default sound when this one can't play
inline constexpr uint32_t SND_MEMORY = 0x0004;     // the image is in memory, not a name

// Plays the RIFF/WAVE image. The span bounds the image: every size and offset of its
// header is checked against it, and nothing outside it is read. A request ends the sound
// that still plays, also when its own cannot play. The player's own thread plays the sound:
// the call returns once the sound has started, or after a short wait at the latest, and at
// once while the player knows of no audio output or still waits for the server's answer.
// Returns false, silently, for a malformed image, one without samples, or when the player
// knows of no audio output. Only SND_ASYNC |
// SND_NODEFAULT | SND_MEMORY images are supported.
bool sndPlaySoundA(std::span<const uint8_t> image, uint32_t flags);

// Loads the player on a thread of its own and has it reach for the audio server, so that
// the first sound is as quick as the later ones. The runtime calls it after the first
// frame; without it, the first request loads the player.
void StartSoundPlayer();

}  // namespace rt
