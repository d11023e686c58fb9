// Reading RIFF/WAVE images: which images are played, and where their samples lie.
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/sound.h"
#include "runtime/testing.h"
#include "runtime/wave.h"
#include "tests/stderr_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as RIFF stores its numbers: 22050 is 0x5622 and goes out as 0x22, 0x56. Bits
// above the sixteenth are dropped.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutTag(Bytes& b, const std::string& tag) { b.insert(b.end(), tag.begin(), tag.end()); }

// The size field counts the body alone, without the pad byte that keeps the next chunk on an even
// offset. A body of 3 bytes gives size 3 but takes 8 + 3 + 1 = 12 bytes.
Bytes Chunk(const std::string& tag, const Bytes& body) {
    Bytes b;
    PutTag(b, tag);
    Put32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(0);
    return b;
}

// The defaults agree with one another: align is channels * bits / 8 = 2, and avg is rate * align =
// 44100. A case that changes one field has to change the derived ones too, unless the mismatch is
// what it tests.
struct Format {
    uint32_t tag = 1, channels = 1, rate = 22050, avg = 44100, align = 2, bits = 16;
};
// The body is always 16 bytes, so the whole chunk is 24.
Bytes Fmt(const Format& f) {
    Bytes body;
    Put16(body, f.tag);
    Put16(body, f.channels);
    Put32(body, f.rate);
    Put32(body, f.avg);
    Put16(body, f.align);
    Put16(body, f.bits);
    return Chunk("fmt ", body);
}

// A varying pattern that depends only on the position, so equal lengths give equal bytes.
Bytes Samples(size_t bytes) {
    Bytes b(bytes);
    for (size_t i = 0; i < bytes; ++i) b[i] = uint8_t(i * 7);
    return b;
}

// "RIFF", the size of the rest, "WAVE" and the chunks as given.
Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes rest;
    PutTag(rest, "WAVE");
    for (const Bytes& c : chunks) rest.insert(rest.end(), c.begin(), c.end());
    Bytes b;
    PutTag(b, "RIFF");
    // The size covers the WAVE tag and the chunks but not the first 8 bytes. For the game image it
    // is 4 + 24 + 108 = 136, in an image of 144 bytes.
    Put32(b, uint32_t(rest.size()));
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

// The game's own layout: a 44-byte header, then the samples.
Bytes GameImage() { return Riff({Fmt({}), Chunk("data", Samples(100))}); }

// Overwrites four bytes in a copy, low byte first, so the caller's image stays intact for the next
// case. The field must lie wholly inside the image.
Bytes With32(Bytes b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    return b;
}
// Shortens a copy without adjusting any size field, which is how the truncated images come about.
Bytes Cut(Bytes b, size_t size) {
    b.resize(size);
    return b;
}

// These hold only for an image whose fmt chunk comes first and whose data chunk follows it: fmt
// begins at 12 with its size at 16, data begins at 36 with its size at 40, and the samples start
// at 44.
constexpr size_t RiffSizeAt = 4, FmtSizeAt = 16, DataSizeAt = 40;

// The expected wave lists channels, rate, bits per sample, and the offset and length of the
// samples in bytes.
struct Accepted {
    const char* name;
    Bytes image;
    rt::WaveImage wave;
};

TEST(ParseWaveImage, FindsFormatAndSamples) {
    const Bytes gameImage = GameImage();
    Bytes trailing = gameImage;
    trailing.insert(trailing.end(), {'L', 'I', 'S', 'T', 9, 9, 9});
    // A chunk ahead of the samples moves their offset. The padded junk chunk takes 12 bytes, so
    // the samples begin at 12 + 12 + 24 + 8 = 56. Lengths are cut to whole frames: 5 bytes in
    // frames of 2 give 4, and 1 byte gives 0, which is still accepted. In the last case the full
    // image would be 50 bytes with RIFF size 42; both are lowered by one to leave out the pad.
    const Accepted cases[] = {
        {"the game's layout", gameImage, {1, 22050, 16, 44, 100}},
        {"8-bit stereo", Riff({Fmt({1, 2, 44100, 88200, 2, 8}), Chunk("data", Samples(10))}), {2, 44100, 8, 44, 10}},
        {"16-bit stereo", Riff({Fmt({1, 2, 8000, 32000, 4, 16}), Chunk("data", Samples(8))}), {2, 8000, 16, 44, 8}},
        {"an odd chunk before, padded", Riff({Chunk("junk", Samples(3)), Fmt({}), Chunk("data", Samples(6))}),
         {1, 22050, 16, 56, 6}},
        {"a chunk between and a LIST after",
         Riff({Fmt({}), Chunk("fact", Samples(4)), Chunk("data", Samples(6)), Chunk("LIST", Samples(9))}),
         {1, 22050, 16, 56, 6}},
        {"bytes after the RIFF size are not the image's", trailing, {1, 22050, 16, 44, 100}},
        {"a partial last frame is dropped", Riff({Fmt({}), Chunk("data", Samples(5))}), {1, 22050, 16, 44, 4}},
        {"an empty data chunk", Riff({Fmt({}), Chunk("data", {})}), {1, 22050, 16, 44, 0}},
        {"less than one frame", Riff({Fmt({}), Chunk("data", Samples(1))}), {1, 22050, 16, 44, 0}},
        {"an odd data chunk last, without its pad byte",
         Cut(With32(Riff({Fmt({1, 1, 11025, 11025, 1, 8}), Chunk("data", Samples(5))}), RiffSizeAt, 41), 49),
         {1, 11025, 8, 44, 5}},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        const auto wave = rt::ParseWaveImage(c.image);
        // Has to stop the test here, as the lines below dereference the result.
        ASSERT_TRUE(wave.has_value());
        EXPECT_EQ(wave->Channels, c.wave.Channels);
        EXPECT_EQ(wave->SamplesPerSec, c.wave.SamplesPerSec);
        EXPECT_EQ(wave->BitsPerSample, c.wave.BitsPerSample);
        EXPECT_EQ(wave->DataOffset, c.wave.DataOffset);
        EXPECT_EQ(wave->DataLength, c.wave.DataLength);
    }
}

struct Refused {
    const char* name;
    Bytes image;
};

// Shared by the parser's test and the player's, so an image added here is checked in both.
std::vector<Refused> Malformed() {
    const Bytes good = GameImage();
    Bytes riffx = good, avi = good;
    riffx[3] = 'X';
    avi[8] = 'A';
    const Bytes data = Chunk("data", Samples(100));
    // Size cases sit right at the limits: the good image ends at 144, so RIFF size 137 or data
    // size 101 reaches one byte too far. With 0xFFFFFFFF, a 32-bit sum of offset and size would
    // wrap round to a small number and seem to fit. The format cases keep their derived fields
    // consistent, three channels having align 6 and 132300 bytes per second, so that only the
    // named property can cause the refusal.
    return {
        {"empty", {}},
        {"truncated header", Cut(good, 10)},
        {"bad RIFF magic", riffx},
        {"not WAVE", avi},
        {"RIFF size past the end", With32(good, RiffSizeAt, uint32_t(good.size() - 8 + 1))},
        {"RIFF size smaller than its WAVE tag", With32(good, RiffSizeAt, 3)},
        {"truncated in the samples", Cut(good, good.size() - 1)},
        {"fmt chunk past the end", With32(good, FmtSizeAt, 0x7FFFFFF0)},
        {"data chunk past the end", With32(good, DataSizeAt, 102)},
        {"data chunk one byte past the end", With32(good, DataSizeAt, 101)},
        {"data chunk size near 4 GiB", With32(good, DataSizeAt, 0xFFFFFFFF)},
        {"a chunk header cut short", With32(Cut(good, 40), RiffSizeAt, 32)},
        {"no fmt chunk", Riff({data})},
        {"no data chunk", Riff({Fmt({})})},
        {"fmt chunk too short", Riff({Chunk("fmt ", Samples(14)), data})},
        {"not PCM", Riff({Fmt({3, 1, 22050, 88200, 4, 32}), data})},
        {"no channels", Riff({Fmt({1, 0, 22050, 0, 0, 16}), data})},
        {"three channels", Riff({Fmt({1, 3, 22050, 132300, 6, 16}), data})},
        {"24-bit", Riff({Fmt({1, 1, 22050, 66150, 3, 24}), data})},
        {"no bits", Riff({Fmt({1, 1, 22050, 0, 0, 0}), data})},
        {"rate 0", Riff({Fmt({1, 1, 0, 0, 2, 16}), data})},
        {"rate of a million", Riff({Fmt({1, 1, 1000000, 2000000, 2, 16}), data})},
        {"wrong block alignment", Riff({Fmt({1, 1, 22050, 44100, 4, 16}), data})},
        {"wrong bytes per second", Riff({Fmt({1, 1, 22050, 22050, 2, 16}), data})},
    };
}

TEST(ParseWaveImage, RefusesMalformedImages) {
    for (const Refused& c : Malformed()) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(rt::ParseWaveImage(c.image).has_value());
    }
}

// The one combination under which these tests expect a good image to be taken; leaving out a flag
// or adding another gets the request refused.
constexpr uint32_t GameFlags = rt::SND_ASYNC | rt::SND_NODEFAULT | rt::SND_MEMORY;

// The real player refuses these before it looks for an audio output, so no device is opened.
TEST(SndPlaySound, PlaysNothingForAMalformedImageOrOtherFlags) {
    rt::testing::Reset();
    for (const Refused& c : Malformed()) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(rt::sndPlaySoundA(c.image, GameFlags));
    }
    // The image is good here, so a refusal can only come from the flags.
    const Bytes good = GameImage();
    constexpr uint32_t Loop = 0x0008, NoStop = 0x0010;
    for (uint32_t flags : {rt::SND_SYNC, rt::SND_ASYNC | rt::SND_NODEFAULT, GameFlags | Loop, GameFlags | NoStop}) {
        SCOPED_TRACE(flags);
        EXPECT_FALSE(rt::sndPlaySoundA(good, flags));
    }
}

// Such an image is read, but holds nothing to play: the player only ends the sound in
// progress, whatever the audio server.
TEST(SndPlaySound, AnImageWithoutOneWholeFramePlaysNothing) {
    rt::testing::Reset();
    // A frame is 2 bytes in the default format, so neither 0 bytes nor 1 makes a whole one. The
    // parser accepts both images with length 0, which leaves the refusal to the player.
    for (const Bytes& samples : {Bytes{}, Samples(1)}) {
        SCOPED_TRACE(samples.size());
        EXPECT_FALSE(rt::sndPlaySoundA(Riff({Fmt({}), Chunk("data", samples)}), GameFlags));
    }
}

// Kept outside the test because Qt takes a plain function pointer as its handler, which cannot
// capture a local.
std::vector<std::string> toolkitMessages;
void RecordMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    toolkitMessages.push_back(message.toStdString());
}

// An audio server that is not there: the player's thread soon finds none, and from then on
// every request is refused at once. Nothing is said.
TEST(SndPlaySound, WithoutAudioOutputIsSilentAndSaysNothing) {
    rt::testing::Reset();
    setenv("PULSE_SERVER", "unix:/nonexistent/tov-pelko-test/native", 1);
    toolkitMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(RecordMessage);
    StderrCapture written;
    // The first requests may be accepted before the player's thread has found that there is no
    // server, so the test asks again until one is refused, for ten seconds at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool heard = true;
    while (heard && std::chrono::steady_clock::now() < deadline) heard = rt::sndPlaySoundA(GameImage(), GameFlags);
    // One more request after the refusal shows that it lasts and was not a passing state.
    const bool again = rt::sndPlaySoundA(GameImage(), GameFlags);
    // Standard error and the former message handler are both put back before the checks, so
    // whatever these print goes to its usual place.
    const std::string said = written.Finish();
    qInstallMessageHandler(previous);
    EXPECT_FALSE(heard);
    EXPECT_FALSE(again);
    EXPECT_EQ(said, "");
    EXPECT_EQ(toolkitMessages, std::vector<std::string>{});
}

TEST(SndPlaySound, ATestPlayerTakesEveryRequestUntilCleared) {
    rt::testing::Reset();
    // Ten bytes are too few for the real player, so a true result can only come from the test's
    // own.
    const Bytes bad = Cut(GameImage(), 10);
    std::vector<std::pair<const uint8_t*, size_t>> seen;
    std::vector<uint32_t> flags;
    rt::testing::SetSoundPlayer([&](std::span<const uint8_t> image, uint32_t f) {
        seen.emplace_back(image.data(), image.size());
        flags.push_back(f);
        return true;
    });
    EXPECT_TRUE(rt::sndPlaySoundA(bad, GameFlags));
    EXPECT_TRUE(rt::sndPlaySoundA(bad, rt::SND_SYNC));
    ASSERT_EQ(seen.size(), 2u);
    // Equal pointers show that the test player is handed the caller's own bytes, not a copy.
    EXPECT_EQ(seen[0].first, bad.data());
    EXPECT_EQ(seen[0].second, bad.size());
    EXPECT_EQ(flags, (std::vector<uint32_t>{GameFlags, rt::SND_SYNC}));

    // The player holds references to this test's locals and must be gone before they are. The same
    // request is then refused again, and the count of two shows that the old player was not
    // called.
    rt::testing::SetSoundPlayer(nullptr);
    EXPECT_FALSE(rt::sndPlaySoundA(bad, GameFlags));
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
