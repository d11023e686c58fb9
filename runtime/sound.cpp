#include "runtime/sound.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/audio/audio_module.h"
#include "runtime/testing.h"
#include "runtime/wave.h"

namespace rt {
namespace {

constexpr uint32_t SupportedFlags = SND_ASYNC | SND_NODEFAULT | SND_MEMORY;

// Where the player module is: beside the executable in a build, one folder up for the
// suites and benchmarks, and in the program's library folder once installed.
audio::PlayFunction LoadPlayer() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return nullptr;
    const std::filesystem::path folder = program.parent_path();
    for (const std::filesystem::path& place :
         {folder, folder.parent_path(), folder.parent_path() / TOVPELKO_AUDIO_MODULE_INSTALL_DIR}) {
        const std::filesystem::path module = place / TOVPELKO_AUDIO_MODULE;
        if (!std::filesystem::is_regular_file(module, error)) continue;
        if (void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL))
            return reinterpret_cast<audio::PlayFunction>(dlsym(handle, audio::PlaySymbol));
    }
    return nullptr;  // no player: every sound is silent
}

testing::SoundPlayer testPlayer;

}  // namespace

bool sndPlaySoundA(std::span<const uint8_t> image, uint32_t flags) {
    if (testPlayer) return testPlayer(image, flags);
    if (flags != SupportedFlags) return false;
    const std::optional<WaveImage> wave = ParseWaveImage(image);
    if (!wave) return false;
    static const audio::PlayFunction play = LoadPlayer();
    return play && play(image.data(), *wave);
}

namespace testing {

void SetSoundPlayer(SoundPlayer recorder) { testPlayer = std::move(recorder); }

}  // namespace testing
}  // namespace rt
