#pragma once
// The audio player's rules, whatever audio server it talks to: one sound at a time, each
// request ending the sound before it, and a server that is gone or does not answer costs
// nothing but silence. All of it runs on the player's own thread.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/wave.h"

namespace rt::audio {

using Clock = std::chrono::steady_clock;

// A sound to play: its format and its own copy of the samples.
struct Sound {
    uint16_t Channels = 0;
    uint32_t SamplesPerSec = 0;
    uint16_t BitsPerSample = 0;
    std::vector<uint8_t> Samples;

    // Nothing when the image holds not one whole sample frame: there is nothing to play.
    static std::optional<Sound> Of(const uint8_t* image, const WaveImage& wave);
};

// What the player asks of the audio server. Each call returns at once; what comes of it is
// reported later through the player's On... calls. Disconnect and Stop report nothing, and
// nothing more of what they end.
class Server {
public:
    virtual ~Server() = default;
    virtual void Connect() = 0;              // then OnConnected, or OnLost
    virtual void Disconnect() = 0;           // drops the connection and its stream
    virtual void Play(Sound sound) = 0;      // a stream of its own: OnStreamReady, OnStarted, then OnPlayedOut; or OnStreamFailed
    virtual void Stop() = 0;                 // ends the stream of the last Play
};

class Player {
public:
    // At most one attempt to reach the server in this time, so that a machine without one
    // pays nothing per request.
    static constexpr Clock::duration RetryInterval = std::chrono::seconds(1);
    // A server that owes an answer for longer is taken for gone: stalled or stopped.
    static constexpr Clock::duration AnswerTime = std::chrono::seconds(1);
    // The longest a request waits for its sound to start before the game goes on.
    static constexpr Clock::duration StartWait = std::chrono::milliseconds(50);

    explicit Player(Server& server) : server_(server) {}

    // Reaches for the server at once, so that the first sound finds it ready.
    void Start(Clock::time_point now);

    // Ends the sound in progress and plays this one; without a sound it only ends the other.
    // The latest request wins: one waiting for the server is replaced by the next.
    void Request(std::optional<Sound> sound, Clock::time_point now);

    void OnConnected(Clock::time_point now);
    void OnLost();         // the connection failed or ended
    void OnStreamReady();  // the server has made the stream and taken its samples
    void OnStarted();      // the server has begun to play them
    void OnPlayedOut();
    void OnStreamFailed();

    // When the server must have answered by, while it owes an answer; past it, OnDeadline
    // drops the connection.
    std::optional<Clock::time_point> Deadline() const;
    void OnDeadline(Clock::time_point now);

    // Connected to a server or on the way: a request can be heard.
    bool HasOutput() const { return state_ != State::None; }

    // Whether a request should wait for its sound to start: only while the server can be
    // heard and owes no answer, so that a stalled one costs a single wait until dropped.
    bool WaitsForStart() const { return HasOutput() && !awaitingSince_; }

    // The sound asked for last has neither started nor been given up yet.
    bool StartPending() const { return waiting_ || (streaming_ && !started_); }

private:
    enum class State { None, Connecting, Ready };

    void Connect(Clock::time_point now);
    void PlayWaiting(Clock::time_point now);
    void EndSound();
    void Drop();

    Server& server_;
    State state_ = State::None;
    bool streaming_ = false;
    bool started_ = false;  // the stream's sound is playing at the server
    std::optional<Sound> waiting_;  // for the connection under way
    std::optional<Clock::time_point> lastAttempt_;
    std::optional<Clock::time_point> awaitingSince_;  // the server owes an answer since then
};

}  // namespace rt::audio
