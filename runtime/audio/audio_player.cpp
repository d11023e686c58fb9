// The audio player module: sounds to the desktop's PulseAudio server, from a thread of its
// own. The game's thread only leaves a request and wakes that thread, so a server that
// stalls, dies or restarts never holds the game up; the player's thread never waits on the
// server either: it answers the server's events as they come, and gives up on a server that
// owes an answer for too long (see player.h).
#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "runtime/audio/audio_module.h"
#include "runtime/audio/mailbox.h"
#include "runtime/audio/player.h"

namespace {

using rt::audio::Clock;
using rt::audio::Sound;

// What the server is asked to hold ahead of what it plays. Every sound is written whole
// at once; this sets how soon after its start the server plays it.
constexpr std::chrono::microseconds BufferTime{50000};

class PulseServer final : public rt::audio::Server {
public:
    explicit PulseServer(std::string applicationName)
        : name_(std::move(applicationName)), loop_(pa_mainloop_new()), player_(*this) {}

    // The player's thread: it runs until the process ends.
    void Run() {
        player_.Start(Clock::now());
        for (;;) {
            Deliver();
            mailbox_.Prepare(TimeoutMicroseconds());
            pa_mainloop_poll(loop_);
            pa_mainloop_dispatch(loop_);
            player_.OnDeadline(Clock::now());
        }
    }

    // From the game's thread.
    bool Request(std::optional<Sound> sound) {
        const bool audible = sound && hasOutput_.load();
        mailbox_.Put(std::move(sound));
        return audible;
    }

    void Connect() override {
        context_ = pa_context_new(pa_mainloop_get_api(loop_), name_.c_str());
        if (!context_) return Post(Event::Lost);
        pa_context_set_state_callback(context_, ContextState, this);
        // A server that is not there is not started for us.
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) Post(Event::Lost);
    }

    void Disconnect() override {
        Stop();
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
        events_.clear();
    }

    void Play(Sound sound) override {
        Stop();
        sound_ = std::move(sound);
        const pa_sample_spec format{sound_.BitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE, sound_.SamplesPerSec,
                                  static_cast<uint8_t>(sound_.Channels)};
        stream_ = pa_stream_new(context_, "Sound effect", &format, nullptr);
        if (!stream_) return Post(Event::StreamFailed);
        pa_stream_set_state_callback(stream_, StreamState, this);
        constexpr uint32_t ServerDefault = static_cast<uint32_t>(-1);
        const auto target = static_cast<uint32_t>(pa_usec_to_bytes(BufferTime.count(), &format));
        const pa_buffer_attr buffer{ServerDefault, target, ServerDefault, ServerDefault, ServerDefault};
        if (pa_stream_connect_playback(stream_, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
            Post(Event::StreamFailed);
    }

    void Stop() override {
        if (stream_) {
            if (pa_stream_get_state(stream_) == PA_STREAM_CREATING) {
                // The server has not made it yet, and would keep it: let go once it has.
                pa_stream_set_state_callback(stream_, CloseOnceCreated, nullptr);
            } else {
                pa_stream_set_state_callback(stream_, nullptr, nullptr);
                pa_stream_disconnect(stream_);
                pa_stream_unref(stream_);
            }
            stream_ = nullptr;
        }
        sound_ = {};
        std::erase_if(events_, [](Event e) { return e != Event::Connected && e != Event::Lost; });
    }

private:
    enum class Event { Connected, Lost, Started, PlayedOut, StreamFailed };

    // What the server reports is handed to the player after libpulse's call has returned,
    // never inside it.
    void Post(Event event) { events_.push_back(event); }

    // The game's request first, then what the server said, until nothing is left.
    void Deliver() {
        for (;;) {
            if (std::optional<rt::audio::Mailbox::Request> request = mailbox_.Take()) {
                player_.Request(std::move(*request), Clock::now());
            } else if (!events_.empty()) {
                const Event event = events_.front();
                events_.pop_front();
                switch (event) {
                case Event::Connected: player_.OnConnected(Clock::now()); break;
                case Event::Lost: player_.OnLost(); break;
                case Event::Started: player_.OnStarted(); break;
                case Event::PlayedOut: player_.OnPlayedOut(); break;
                case Event::StreamFailed: player_.OnStreamFailed(); break;
                }
            } else {
                break;
            }
        }
        hasOutput_.store(player_.HasOutput());
    }

    int TimeoutMicroseconds() const {
        const std::optional<Clock::time_point> deadline = player_.Deadline();
        if (!deadline) return -1;  // nothing to wait for: the thread sleeps until woken
        const auto left = std::chrono::ceil<std::chrono::microseconds>(*deadline - Clock::now());
        return static_cast<int>(std::max<std::chrono::microseconds::rep>(left.count(), 0));
    }

    static void ContextState(pa_context* context, void* self) {
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: static_cast<PulseServer*>(self)->Post(Event::Connected); break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED: static_cast<PulseServer*>(self)->Post(Event::Lost); break;
        default: break;
        }
    }

    static void StreamState(pa_stream* stream, void* self) {
        auto& server = *static_cast<PulseServer*>(self);
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY: server.Started(); break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED: server.Post(Event::StreamFailed); break;
        default: break;
        }
    }

    static void CloseOnceCreated(pa_stream* stream, void*) {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_CREATING) return;
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        if (state == PA_STREAM_READY) pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }

    // The whole sound at once: the server holds it and plays it out by itself; the drain
    // says when it has.
    void Started() {
        const std::vector<uint8_t>& samples = sound_.Samples;
        if (pa_stream_write(stream_, samples.data(), samples.size(), nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return Post(Event::StreamFailed);
        if (pa_operation* drain = pa_stream_drain(stream_, Drained, this)) pa_operation_unref(drain);
        Post(Event::Started);
    }

    // An ended stream's drain is answered too, once the server has let the stream go.
    static void Drained(pa_stream* stream, int, void* self) {
        auto& server = *static_cast<PulseServer*>(self);
        if (stream == server.stream_) server.Post(Event::PlayedOut);
    }

    const std::string name_;
    pa_mainloop* const loop_;
    rt::audio::Player player_;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    Sound sound_;  // the samples of stream_
    std::deque<Event> events_;

    rt::audio::Mailbox mailbox_{loop_};  // the game's requests
    std::atomic<bool> hasOutput_{true};
};

// Made once and never destroyed: its thread may be waiting on a stalled server when the
// program ends, and ends with the process.
PulseServer* server = nullptr;

}  // namespace

extern "C" __attribute__((visibility("default"))) void tovpelko_audio_start(const char* applicationName) {
    static_assert(std::is_same_v<decltype(&tovpelko_audio_start), rt::audio::StartFunction>);
    if (server) return;
    server = new PulseServer(applicationName);
    std::thread([] { server->Run(); }).detach();
}

extern "C" __attribute__((visibility("default"))) bool tovpelko_audio_play(const uint8_t* image,
                                                                         const rt::WaveImage* wave) {
    static_assert(std::is_same_v<decltype(&tovpelko_audio_play), rt::audio::PlayFunction>);
    if (!server) return false;
    return server->Request(wave ? std::optional(Sound::Of(image, *wave)) : std::nullopt);
}
