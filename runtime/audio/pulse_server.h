#pragma once
// The player's audio server: the desktop's PulseAudio server, reached through libpulse's
// main loop on the player's own thread. The game's thread only leaves a request (and waits
// a moment for its sound to start), so a server that stalls, dies or restarts never holds
// the game up; the player's thread never waits on the server either: it answers the
// server's events as they come, and gives up on a server that owes an answer for too long
// (see player.h).
#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/audio/mailbox.h"
#include "runtime/audio/player.h"

namespace rt::audio {

// Whether a server string, as libpulse reads it from PULSE_SERVER, names only addresses
// that a real server could have: no socket path and no host name longer than the system
// allows. libpulse aborts the program on some that are far too long.
bool ServerStringFits(std::string_view servers);

class PulseServer final : public Server {
public:
    explicit PulseServer(std::string applicationName);
    ~PulseServer() override;

    // The player's thread: Start reaches for the server, then each Iterate answers the
    // game's request and the server's events, and sleeps until the next.
    void Start();
    void Iterate();

    // From the game's thread: ends the sound in progress and plays this one; without a
    // sound it only ends the other. Returns once the sound has started, or after the
    // player's start wait at the latest; at once when the player knows of no server or the
    // server owes it an answer already. False when nothing can be heard.
    bool Request(std::optional<Sound> sound);

    // The loop the player's thread polls, for the suites that make its poll fail.
    pa_mainloop* Loop() const { return loop_; }

    void Connect() override;
    void Disconnect() override;
    void Play(Sound sound) override;
    void Stop() override;

private:
    enum class Event { Connected, Lost, StreamReady, Started, PlayedOut, StreamFailed };

    void Post(Event event) { events_.push_back(event); }
    void Deliver();
    void Open();
    int TimeoutMicroseconds() const;
    void StreamReady();
    bool Feed(size_t room);

    static void ContextState(pa_context* context, void* self);
    static void StreamState(pa_stream* stream, void* self);
    static void StreamStarted(pa_stream* stream, void* self);
    static void StreamWritable(pa_stream* stream, size_t bytes, void* self);
    static void CloseOnceCreated(pa_stream* stream, void* self);
    static void Drained(pa_stream* stream, int, void* self);

    const std::string name_;
    pa_mainloop* const loop_;
    Player player_;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    Sound sound_;         // the samples of stream_
    size_t written_ = 0;  // how many of them the server has been given
    bool endedUnmade_ = false;   // a stream ended before the server had made it
    bool openWhenMade_ = false;  // stream_ waits for it to be made
    std::deque<Event> events_;

    Mailbox mailbox_{loop_};  // the game's requests
    std::optional<Mailbox::Ticket> unsettled_;  // the request taken last, until settled
    std::atomic<bool> hasOutput_{true};
    std::atomic<bool> waitsForStart_{false};  // on the way to the server at first
};

}  // namespace rt::audio
