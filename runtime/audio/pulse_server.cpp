#include "runtime/audio/pulse_server.h"

#include <netdb.h>
#include <sys/un.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace rt::audio {
namespace {

// What the server is asked to hold ahead of what it plays: this sets how soon after its
// start the server plays a sound.
constexpr std::chrono::microseconds BufferTime{50000};

constexpr size_t LongestSocketPath = sizeof(sockaddr_un::sun_path) - 1;
constexpr size_t LongestHostName = NI_MAXHOST - 1;
constexpr std::string_view LongestPort = ":65535";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// One entry of a server string: "{machine id}" first, if any, then a socket path, as is
// or after "unix:", or a host with its port, after "tcp:", "tcp4:" or "tcp6:" if any.
bool AddressFits(std::string_view address) {
    if (StartsWith(address, "{")) address.remove_prefix(std::min(address.find('}') + 1, address.size()));
    if (StartsWith(address, "unix:")) address.remove_prefix(5);
    if (StartsWith(address, "/")) return address.size() <= LongestSocketPath;
    for (std::string_view protocol : {"tcp:", "tcp4:", "tcp6:"})
        if (StartsWith(address, protocol)) address.remove_prefix(protocol.size());
    return address.size() <= LongestHostName + LongestPort.size();
}

}  // namespace

bool ServerStringFits(std::string_view servers) {
    constexpr std::string_view Blanks = " \t\n\r";
    for (size_t at = servers.find_first_not_of(Blanks); at != std::string_view::npos;
         at = servers.find_first_not_of(Blanks, at)) {
        const size_t end = std::min(servers.find_first_of(Blanks, at), servers.size());
        if (!AddressFits(servers.substr(at, end - at))) return false;
        at = end;
    }
    return true;
}

PulseServer::PulseServer(std::string applicationName)
    : name_(std::move(applicationName)), loop_(pa_mainloop_new()), player_(*this) {}

PulseServer::~PulseServer() {
    Disconnect();
    pa_mainloop_free(loop_);
}

void PulseServer::Start() {
    player_.Start(Clock::now());
    Deliver();
}

void PulseServer::Iterate() {
    Deliver();
    mailbox_.Prepare(TimeoutMicroseconds());
    const int polled = pa_mainloop_poll(loop_);
    mailbox_.Awake();
    // A failed poll leaves the loop unpolled, and libpulse aborts on a dispatch then: the
    // next round polls again, as libpulse's own iterate does.
    if (polled >= 0) pa_mainloop_dispatch(loop_);
    player_.OnDeadline(Clock::now());
}

bool PulseServer::Request(std::optional<Sound> sound) {
    const bool audible = sound && hasOutput_.load();
    const bool wait = audible && waitsForStart_.load();
    const Mailbox::Ticket ticket = mailbox_.Put(std::move(sound));
    if (wait) mailbox_.AwaitSettled(ticket, Clock::now() + Player::StartWait);
    return audible;
}

void PulseServer::Connect() {
    // A server string that no server could have is no server, before libpulse trips on it.
    const char* servers = std::getenv("PULSE_SERVER");
    if (servers && !ServerStringFits(servers)) return Post(Event::Lost);
    context_ = pa_context_new(pa_mainloop_get_api(loop_), name_.c_str());
    if (!context_) return Post(Event::Lost);
    pa_context_set_state_callback(context_, ContextState, this);
    // A server that is not there is not started for us.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) Post(Event::Lost);
}

void PulseServer::Disconnect() {
    Stop();
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    endedUnmade_ = false;  // ended with the connection
    events_.clear();
}

void PulseServer::Play(Sound sound) {
    Stop();
    sound_ = std::move(sound);
    written_ = 0;
    // One stream at a time in the making: the server refuses streams past its limit on a
    // sink, and requests faster than it makes them would reach it with those they end.
    if (endedUnmade_) openWhenMade_ = true;
    else Open();
}

void PulseServer::Open() {
    const pa_sample_spec format{sound_.BitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE, sound_.SamplesPerSec,
                                static_cast<uint8_t>(sound_.Channels)};
    stream_ = pa_stream_new(context_, "Sound effect", &format, nullptr);
    if (!stream_) return Post(Event::StreamFailed);
    pa_stream_set_state_callback(stream_, StreamState, this);
    pa_stream_set_started_callback(stream_, StreamStarted, this);
    constexpr uint32_t ServerDefault = static_cast<uint32_t>(-1);
    const auto target = static_cast<uint32_t>(pa_usec_to_bytes(BufferTime.count(), &format));
    const pa_buffer_attr buffer{ServerDefault, target, ServerDefault, ServerDefault, ServerDefault};
    if (pa_stream_connect_playback(stream_, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
        Post(Event::StreamFailed);
}

void PulseServer::Stop() {
    if (stream_) {
        pa_stream_set_started_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        if (pa_stream_get_state(stream_) == PA_STREAM_CREATING) {
            // The server has not made it yet, and would keep it: let go once it has.
            pa_stream_set_state_callback(stream_, CloseOnceCreated, this);
            endedUnmade_ = true;
        } else {
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        stream_ = nullptr;
    }
    openWhenMade_ = false;
    sound_ = {};
    written_ = 0;
    std::erase_if(events_, [](Event e) { return e != Event::Connected && e != Event::Lost; });
}

// The game's request first, then what the server said, until nothing is left; what the
// server reports reaches the player after libpulse's call has returned, never inside it.
void PulseServer::Deliver() {
    for (;;) {
        if (std::optional<Mailbox::Taken> taken = mailbox_.Take()) {
            player_.Request(std::move(taken->request), Clock::now());
            unsettled_ = taken->ticket;
        } else if (!events_.empty()) {
            const Event event = events_.front();
            events_.pop_front();
            switch (event) {
            case Event::Connected: player_.OnConnected(Clock::now()); break;
            case Event::Lost: player_.OnLost(); break;
            case Event::StreamReady: player_.OnStreamReady(); break;
            case Event::Started: player_.OnStarted(); break;
            case Event::PlayedOut: player_.OnPlayedOut(); break;
            case Event::StreamFailed: player_.OnStreamFailed(); break;
            }
        } else {
            break;
        }
    }
    // Told before the waiting request goes on, so that its next request finds them.
    hasOutput_.store(player_.HasOutput());
    waitsForStart_.store(player_.WaitsForStart());
    if (unsettled_ && !player_.StartPending()) mailbox_.Settle(*std::exchange(unsettled_, std::nullopt));
}

int PulseServer::TimeoutMicroseconds() const {
    const std::optional<Clock::time_point> deadline = player_.Deadline();
    if (!deadline) return -1;  // nothing to wait for: the thread sleeps until woken
    const auto left = std::chrono::ceil<std::chrono::microseconds>(*deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::microseconds::rep>(left.count(), 0));
}

void PulseServer::ContextState(pa_context* context, void* self) {
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY: static_cast<PulseServer*>(self)->Post(Event::Connected); break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: static_cast<PulseServer*>(self)->Post(Event::Lost); break;
    default: break;
    }
}

void PulseServer::StreamState(pa_stream* stream, void* self) {
    auto& server = *static_cast<PulseServer*>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY: server.StreamReady(); break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED: server.Post(Event::StreamFailed); break;
    default: break;
    }
}

void PulseServer::StreamStarted(pa_stream*, void* self) { static_cast<PulseServer*>(self)->Post(Event::Started); }

void PulseServer::CloseOnceCreated(pa_stream* stream, void* self) {
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_CREATING) return;
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    if (state == PA_STREAM_READY) pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    auto& server = *static_cast<PulseServer*>(self);
    server.endedUnmade_ = false;
    if (std::exchange(server.openWhenMade_, false)) server.Open();
}

// As much of the sound at once as the server holds, which is all of any of the game's;
// a longer one is fed as the server asks for more.
void PulseServer::StreamReady() {
    const pa_buffer_attr* buffer = pa_stream_get_buffer_attr(stream_);
    if (!buffer || !Feed(buffer->maxlength)) return Post(Event::StreamFailed);
    Post(Event::StreamReady);
}

void PulseServer::StreamWritable(pa_stream*, size_t bytes, void* self) {
    auto& server = *static_cast<PulseServer*>(self);
    if (!server.Feed(bytes)) server.Post(Event::StreamFailed);
}

// Writes up to `room` bytes more, in whole frames; once all are written, the drain says
// when the server has played them out.
bool PulseServer::Feed(size_t room) {
    const std::vector<uint8_t>& samples = sound_.Samples;
    const size_t frame = pa_frame_size(pa_stream_get_sample_spec(stream_));
    const size_t bytes = std::min(samples.size() - written_, room - room % frame);
    if (bytes > 0 && pa_stream_write(stream_, samples.data() + written_, bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
        return false;
    written_ += bytes;
    if (written_ < samples.size()) {
        pa_stream_set_write_callback(stream_, StreamWritable, this);
        return true;
    }
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    if (pa_operation* drain = pa_stream_drain(stream_, Drained, this)) pa_operation_unref(drain);
    return true;
}

// An ended stream's drain is answered too, once the server has let the stream go.
void PulseServer::Drained(pa_stream* stream, int, void* self) {
    auto& server = *static_cast<PulseServer*>(self);
    if (stream == server.stream_) server.Post(Event::PlayedOut);
}

}  // namespace rt::audio
