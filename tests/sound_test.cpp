// The sound effects: the stored wave images, and PlaySoundEffect with a recording player.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "runtime/resources.h"
#include "runtime/testing.h"
#include "runtime/wave.h"
#include "sound/module1.h"

namespace {

using Bytes = std::vector<uint8_t>;
// The tests check the stored wave images byte by byte and then how PlaySoundEffect hands them to a
// player. No sound is heard: the fixture installs a player that records each request and can run a
// hook while the request is in progress. PlaySoundEffect loads an image into the shared
// SoundBuffer, calls the player and then handles waiting events, so a further request can start
// inside the first. The player is given the buffer's own memory, which makes it matter when the
// old contents are replaced.
constexpr uint32_t GameFlags = 7;  // SND_ASYNC | SND_NODEFAULT | SND_MEMORY
// 12 bytes of RIFF header, 24 of the format chunk and 8 that open the data chunk.
constexpr size_t HeaderBytes = 44;

// Wave files store the lowest byte first: 0x22, 0x56, 0, 0 gives 0x5622, which is 22050. Each byte
// is widened before its shift, because a large top byte shifted by 24 would not fit an int. The
// bounds are not checked, so the caller makes sure that at + 3 lies inside.
uint32_t Read32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Read16(const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// A missing resource gives an empty vector, which would equal another empty one. Tests that
// compare images therefore depend on the sizes being checked as well.
Bytes Resource(int id) { return rt::LoadResData(id, "sounds").value_or(Bytes{}); }

struct Stored {
    int16_t id;
    uint32_t dataBytes;
    const char* file;
};
// The sizes count the samples only. With 2 bytes a sample at 22050 a second, 4688 bytes last about
// a tenth of a second and 218624 about five seconds.
constexpr Stored Sounds[] = {
    {Module1::SoundPickUp, 4688, "pick_up.wav"},
    {Module1::SoundPutDown, 7592, "put_down.wav"},
    {Module1::SoundTowerFinished, 218624, "tower_finished.wav"},
    {Module1::SoundAboutOpened, 73984, "about_opened.wav"},
};

TEST(SoundResources, HaveTheGameLayoutAndAreHeard) {
    for (const Stored& s : Sounds) {
        SCOPED_TRACE(s.id);
        const Bytes image = Resource(s.id);
        // Asserted first, because the reads below use fixed offsets and would run past a shorter
        // image.
        ASSERT_EQ(image.size(), HeaderBytes + s.dataBytes);
        // The group name is matched without regard to case.
        EXPECT_EQ(rt::LoadResData(s.id, "SOUNDS"), image);
        EXPECT_EQ(std::string(image.begin(), image.begin() + 4), "RIFF");
        // The RIFF length leaves out the tag and the length field themselves, 8 bytes.
        EXPECT_EQ(Read32(image, 4), image.size() - 8);
        EXPECT_EQ(std::string(image.begin() + 8, image.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Read32(image, 16), 16u);
        EXPECT_EQ(Read16(image, 20), 1);      // PCM
        EXPECT_EQ(Read16(image, 22), 1);      // mono
        EXPECT_EQ(Read32(image, 24), 22050u);
        // Bytes a second: 22050 samples of 2 bytes.
        EXPECT_EQ(Read32(image, 28), 44100u);
        EXPECT_EQ(Read16(image, 32), 2);
        EXPECT_EQ(Read16(image, 34), 16);
        EXPECT_EQ(std::string(image.begin() + 36, image.begin() + 40), "data");
        EXPECT_EQ(Read32(image, 40), s.dataBytes);

        const auto wave = rt::ParseWaveImage(image);
        ASSERT_TRUE(wave.has_value());
        EXPECT_EQ(wave->DataOffset, HeaderBytes);
        EXPECT_EQ(wave->DataLength, s.dataBytes);

        // Loud enough to hear, and ending in silence rather than a click.
        int loudest = 0;
        // Samples are signed 16-bit values, so the raw pair is cast before its size is taken;
        // uncast, a quiet negative sample would look very loud.
        for (size_t at = HeaderBytes; at < image.size(); at += 2)
            loudest = std::max(loudest, std::abs(int16_t(Read16(image, at))));
        EXPECT_GT(loudest, 8000);
        EXPECT_EQ(int16_t(Read16(image, image.size() - 2)), 0);
    }
    EXPECT_FALSE(rt::LoadResData(5, "sounds").has_value());
}

// Linux keeps a link to the running program at this path, so the result does not depend on the
// current folder.
std::filesystem::path ExecutableFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// Returns the exit code, or -1 when the program cannot be started or does not exit by itself, for
// instance when a signal ends it.
int RunProgram(const std::filesystem::path& program, const std::filesystem::path& argument) {
    // These strings own the characters that argv points to, so they have to live until the call is
    // made.
    const std::string p = program, a = argument;
    char* argv[] = {const_cast<char*>(p.c_str()), const_cast<char*>(a.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, p.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as empty. The size check in the caller keeps two empty
// results from passing as equal.
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

TEST(SoundResources, TheGeneratorMakesTheCommittedFiles) {
    const auto generator = ExecutableFolder().parent_path() / "tools" / "make_sounds";
    if (!std::filesystem::exists(generator)) GTEST_SKIP() << "not built: " << generator;
    // Found from the path of this source file, so the source tree has to be where it was at build
    // time.
    const auto committed = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "sounds";
    // The process number keeps test runs at the same time out of each other's folder.
    const auto out = std::filesystem::temp_directory_path() / ("make_sounds_" + std::to_string(getpid()));
    std::filesystem::create_directories(out);
    ASSERT_EQ(RunProgram(generator, out), 0);
    for (const Stored& s : Sounds) {
        SCOPED_TRACE(s.file);
        const Bytes made = ReadFile(out / s.file);
        EXPECT_EQ(made.size(), HeaderBytes + s.dataBytes);
        EXPECT_TRUE(made == ReadFile(committed / s.file));
        // The generator, the committed file and the image built into the program must all agree,
        // so a change to one calls for updating the others.
        EXPECT_TRUE(made == Resource(s.id));
    }
    std::filesystem::remove_all(out);
}

// What the player was handed at each request, looked at while the request runs.
struct Request {
    // A copy, since SoundBuffer may hold another sound by the time the test looks. The pointer
    // beside it shows whose memory was passed and may be read only while that buffer is unchanged.
    Bytes image;
    const uint8_t* data;
    size_t size;
    uint32_t flags;
};

class PlaySoundEffect : public ::testing::Test {
protected:
    void SetUp() override {
        rt::testing::Reset();
        Module1::SoundBuffer.clear();
        // The request is recorded before the hook runs, so the hook already finds it at the back
        // of the list.
        rt::testing::SetSoundPlayer([this](std::span<const uint8_t> image, uint32_t flags) {
            requests.push_back({Bytes(image.begin(), image.end()), image.data(), image.size(), flags});
            log.push_back("play " + std::to_string(requests.size()));
            if (whilePlaying) whilePlaying();
            return playerResult;
        });
    }
    void TearDown() override {
        // The installed player and any posted events hold this fixture, so they have to go before
        // it does.
        rt::testing::Reset();
        Module1::SoundBuffer.clear();
    }
    std::vector<Request> requests;
    std::vector<std::string> log;
    std::function<void()> whilePlaying;
    bool playerResult = true;
};

TEST_F(PlaySoundEffect, HandsThePlayerSoundBufferWithTheFlags) {
    // The same sound twice in a row and a short one after a long one are included: a repeated call
    // must still reach the player, and no bytes of a longer image may remain.
    for (const int16_t n : {Module1::SoundTowerFinished, Module1::SoundPickUp, Module1::SoundPickUp,
                            Module1::SoundAboutOpened, Module1::SoundPutDown}) {
        SCOPED_TRACE(n);
        Module1::PlaySoundEffect(n);
        const Request& r = requests.back();
        EXPECT_EQ(r.flags, GameFlags);
        EXPECT_EQ(r.image, Resource(n));
        EXPECT_EQ(Module1::SoundBuffer, Resource(n));
        EXPECT_EQ(r.data, Module1::SoundBuffer.data());  // the player reads SoundBuffer itself
        EXPECT_EQ(r.size, Module1::SoundBuffer.size());
    }
    EXPECT_EQ(requests.size(), 5u);
}

// The player may still read the image it plays until the next request has reached it.
TEST_F(PlaySoundEffect, KeepsTheEarlierImageUntilTheNextCallReachedThePlayer) {
    Module1::PlaySoundEffect(Module1::SoundTowerFinished);
    const std::span<const uint8_t> earlier(requests.back().data, requests.back().size);
    Bytes seenDuringNext;
    // The hook reads the first image through its old address while the second request is under
    // way. It would see other bytes if the buffer were overwritten before the player was called.
    // The copy is what gets compared, since the address may no longer be valid after the call.
    whilePlaying = [&] { seenDuringNext.assign(earlier.begin(), earlier.end()); };
    Module1::PlaySoundEffect(Module1::SoundPickUp);
    EXPECT_EQ(seenDuringNext, Resource(Module1::SoundTowerFinished));
}

TEST_F(PlaySoundEffect, HandlesTheWaitingEventsAfterStartingTheSound) {
    for (const bool heard : {true, false}) {  // false: no audio output, nothing changes
        SCOPED_TRACE(heard);
        log.clear();
        playerResult = heard;
        rt::testing::Post([this] { log.push_back("event"); });
        Module1::PlaySoundEffect(Module1::SoundPutDown);
        log.push_back("returned");
        // The log is cleared for each pass but the requests are not, so the second pass expects
        // "play 2".
        EXPECT_EQ(log, (std::vector<std::string>{"play " + std::to_string(requests.size()), "event", "returned"}));
        EXPECT_EQ(Module1::SoundBuffer, Resource(Module1::SoundPutDown));
    }
}

TEST_F(PlaySoundEffect, ARequestInsideARequestIsTheOneHeard) {
    // Runs when the outer call handles events, after its own sound has started. The inner call
    // then replaces the buffer, and the outer one must not put its image back.
    rt::testing::Post([] { Module1::PlaySoundEffect(Module1::SoundPutDown); });
    Module1::PlaySoundEffect(Module1::SoundPickUp);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].image, Resource(Module1::SoundPickUp));
    EXPECT_EQ(requests[1].image, Resource(Module1::SoundPutDown));
    EXPECT_EQ(Module1::SoundBuffer, Resource(Module1::SoundPutDown));
    EXPECT_EQ(requests[1].data, Module1::SoundBuffer.data());
}

TEST_F(PlaySoundEffect, AMissingSoundPlaysNothingAndHandlesNoEvents) {
    Module1::PlaySoundEffect(Module1::SoundPickUp);
    rt::testing::Post([this] { log.push_back("event"); });
    // No resource has the number 5, so the call returns before it touches the buffer, the player
    // or the event queue. The posted event is still waiting when the log is checked.
    Module1::PlaySoundEffect(5);
    EXPECT_EQ(log, std::vector<std::string>{"play 1"});
    EXPECT_EQ(Module1::SoundBuffer, Resource(Module1::SoundPickUp));
}

}  // namespace
