#include "runtime/sound.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "runtime/app.h"
#include "runtime/audio/audio_module.h"
#include "runtime/testing.h"
#include "runtime/wave.h"

namespace rt {
namespace {

constexpr uint32_t SupportedFlags = SND_ASYNC | SND_NODEFAULT | SND_MEMORY;

std::once_flag playerLoaded;
std::atomic<audio::PlayFunction> play = nullptr;  // none: every sound is silent

// Where the player module is: beside the executable in a build, one folder up for the
// suites and benchmarks, and in the program's library folder once installed.
void LoadPlayer(const std::string& applicationName) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    const std::filesystem::path folder = program.parent_path();
    for (const std::filesystem::path& place :
         {folder, folder.parent_path(), folder.parent_path() / TOVPELKO_AUDIO_MODULE_INSTALL_DIR}) {
        const std::filesystem::path module = place / TOVPELKO_AUDIO_MODULE;
        if (!std::filesystem::is_regular_file(module, error)) continue;
        void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) continue;
        const auto start = reinterpret_cast<audio::StartFunction>(dlsym(handle, audio::StartSymbol));
        const auto found = reinterpret_cast<audio::PlayFunction>(dlsym(handle, audio::PlaySymbol));
        if (!start || !found) return;
        start(applicationName.c_str());
        play.store(found);
        return;
    }
}

testing::SoundPlayer testPlayer;

}  // namespace

void StartSoundPlayer() {
    std::thread([name = AppTitle()] { std::call_once(playerLoaded, LoadPlayer, name); }).detach();
}

bool sndPlaySoundA(std::span<const uint8_t> image, uint32_t flags) {
    if (testPlayer) return testPlayer(image, flags);
    if (flags != SupportedFlags) return false;
    const std::optional<WaveImage> wave = ParseWaveImage(image);
    if (!wave) {
        // A request ends the sound in progress, also when its own cannot play. Without a
        // player loaded, no sound was ever started.
        if (const audio::PlayFunction player = play.load()) player(image.data(), nullptr);
        return false;
    }
    // Loaded after the first frame as a rule; if not yet, loading waits for no audio server.
    std::call_once(playerLoaded, [] { LoadPlayer(AppTitle()); });
    const audio::PlayFunction player = play.load();
    return player && player(image.data(), &*wave);
}

namespace testing {

void SetSoundPlayer(SoundPlayer recorder) { testPlayer = std::move(recorder); }

}  // namespace testing
}  // namespace rt
