/*
 * Finds the format and the place of the samples in a RIFF/WAVE image without copying them.
 * ParseWaveImage checks the outer header, then walks the chunks in file order, hands the first
 * "fmt " body to ReadFormat and notes where the first "data" body lies, and stops once it has
 * both. Read16, Read32 and TagIs check no bounds themselves, so their callers establish the length
 * first.
 */
#include "runtime/wave.h"

#include <cstring>

namespace rt {
namespace {

constexpr size_t TagBytes = 4;
constexpr size_t ChunkHeaderBytes = 8;  // tag, 32-bit size of the body that follows
constexpr size_t WaveTagOffset = ChunkHeaderBytes;
constexpr size_t RiffHeaderBytes = ChunkHeaderBytes + TagBytes;  // "RIFF", size, "WAVE"

// The PCM fields of the "fmt " chunk.
constexpr size_t FormatTagAt = 0, ChannelsAt = 2, SamplesPerSecAt = 4, AvgBytesPerSecAt = 8,
                 BlockAlignAt = 12, BitsPerSampleAt = 14, FormatBytes = 16;
constexpr uint16_t FormatPcm = 1;
constexpr uint32_t MinSamplesPerSec = 8000;
constexpr uint32_t MaxSamplesPerSec = 192000;
constexpr unsigned BitsPerByte = 8;

uint16_t Read16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t Read32(std::span<const uint8_t> bytes, size_t at) {
    // The top byte is widened before its shift: as an int, a byte of 0x80 or more shifted by 24
    // would reach the sign bit.
    return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16) |
           static_cast<uint32_t>(bytes[at + 3]) << 24;
}

bool TagIs(std::span<const uint8_t> bytes, size_t at, const char (&tag)[5]) {
    return std::memcmp(bytes.data() + at, tag, TagBytes) == 0;
}

// The "fmt " chunk's fields, consistent with each other and playable.
bool ReadFormat(std::span<const uint8_t> fields, WaveImage& wave) {
    if (fields.size() < FormatBytes) return false;
    const uint16_t formatTag = Read16(fields, FormatTagAt);
    wave.Channels = Read16(fields, ChannelsAt);
    wave.SamplesPerSec = Read32(fields, SamplesPerSecAt);
    const uint32_t avgBytesPerSec = Read32(fields, AvgBytesPerSecAt);
    const uint16_t blockAlign = Read16(fields, BlockAlignAt);
    wave.BitsPerSample = Read16(fields, BitsPerSampleAt);

    if (formatTag != FormatPcm) return false;
    if (wave.Channels != 1 && wave.Channels != 2) return false;
    if (wave.BitsPerSample != 8 && wave.BitsPerSample != 16) return false;
    if (wave.SamplesPerSec < MinSamplesPerSec || wave.SamplesPerSec > MaxSamplesPerSec) return false;
    // For 16-bit stereo, 2 * 16 / 8 gives 4 bytes a frame, and 44100 frames a second must then
    // claim 176400 bytes. At the highest rate the product is 768000, far inside 32 bits.
    const unsigned frameBytes = wave.Channels * wave.BitsPerSample / BitsPerByte;
    return blockAlign == frameBytes && avgBytesPerSec == wave.SamplesPerSec * frameBytes;
}

}  // namespace

std::optional<WaveImage> ParseWaveImage(std::span<const uint8_t> image) {
    if (image.size() < RiffHeaderBytes) return std::nullopt;
    if (!TagIs(image, 0, "RIFF") || !TagIs(image, WaveTagOffset, "WAVE")) return std::nullopt;
    // Sizes are 32-bit and size_t is wider, so these sums cannot overflow.
    const size_t end = ChunkHeaderBytes + Read32(image, TagBytes);
    // The lower bound refuses a RIFF size below 4, which could not even hold the "WAVE" tag.
    if (end > image.size() || end < RiffHeaderBytes) return std::nullopt;

    WaveImage wave;
    bool haveFormat = false, haveData = false;
    size_t at = RiffHeaderBytes;
    while (!(haveFormat && haveData) && at + ChunkHeaderBytes <= end) {
        const size_t size = Read32(image, at + TagBytes);
        const size_t body = at + ChunkHeaderBytes;
        // The loop condition keeps body at or below end, so this subtraction cannot wrap.
        if (size > end - body) return std::nullopt;
        if (TagIs(image, at, "fmt ") && !haveFormat) {
            if (!ReadFormat(image.subspan(body, size), wave)) return std::nullopt;
            haveFormat = true;
        } else if (TagIs(image, at, "data") && !haveData) {
            wave.DataOffset = body;
            wave.DataLength = size;
            haveData = true;
        }
        // A body of 5 bytes at offset 20 puts the next chunk at 26. The padding may carry at one
        // past end, which the loop condition catches.
        at = body + size + (size & 1);  // chunks start on even offsets
    }
    if (!haveFormat || !haveData) return std::nullopt;
    const size_t frameBytes = size_t{wave.Channels} * wave.BitsPerSample / BitsPerByte;
    wave.DataLength -= wave.DataLength % frameBytes;  // a partial last frame is not played
    return wave;
}

}  // namespace rt
