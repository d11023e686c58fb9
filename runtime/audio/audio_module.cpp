// The audio player module's entry points: one player, on a thread of its own.
#include <thread>
#include <type_traits>

#include "runtime/audio/audio_module.h"
#include "runtime/audio/pulse_server.h"

namespace {

// Made once and never destroyed: its thread may be waiting on a stalled server when the
// program ends, and ends with the process.
rt::audio::PulseServer* server = nullptr;

}  // namespace

extern "C" __attribute__((visibility("default"))) void tovpelko_audio_start(const char* applicationName) {
    static_assert(std::is_same_v<decltype(&tovpelko_audio_start), rt::audio::StartFunction>);
    if (server) return;
    server = new rt::audio::PulseServer(applicationName);
    std::thread([] {
        server->Start();
        for (;;) server->Iterate();
    }).detach();
}

extern "C" __attribute__((visibility("default"))) bool tovpelko_audio_play(const uint8_t* image,
                                                                         const rt::WaveImage* wave) {
    static_assert(std::is_same_v<decltype(&tovpelko_audio_play), rt::audio::PlayFunction>);
    if (!server) return false;
    return server->Request(wave ? rt::audio::Sound::Of(image, *wave) : std::nullopt);
}
