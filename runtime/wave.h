#pragma once
// RIFF/WAVE images in memory: the format and where the samples lie, every size checked.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace rt {

// A playable PCM image: its format and the place of its whole sample frames in the image.
struct WaveImage {
    uint16_t Channels = 0;
    uint32_t SamplesPerSec = 0;
    uint16_t BitsPerSample = 0;
    size_t DataOffset = 0;
    size_t DataLength = 0;
};

// Reads the image's RIFF header and chunks. The image's length is the one its RIFF header
// gives; bytes after it are ignored. Returns nothing unless the image is PCM, 8 or 16 bits,
// mono or stereo, at a usual rate, with every chunk inside the image.
std::optional<WaveImage> ParseWaveImage(std::span<const uint8_t> image);

}  // namespace rt
