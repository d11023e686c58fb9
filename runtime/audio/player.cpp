/*
 * Turns requests and the server's reports into calls on Server. A request first ends the current
 * sound, then its own sound plays at once, waits in waiting_ for a connection under way, or is let
 * go. One clock, awaitingSince_, times both the connection's answer and a stream's, and when it
 * runs out everything is dropped. The caller passes in the time.
 */
#include "runtime/audio/player.h"

#include <utility>

namespace rt::audio {

std::optional<Sound> Sound::Of(const uint8_t* image, const WaveImage& wave) {
    if (wave.DataLength == 0) return std::nullopt;
    const uint8_t* samples = image + wave.DataOffset;
    return Sound{wave.Channels, wave.SamplesPerSec, wave.BitsPerSample, {samples, samples + wave.DataLength}};
}

void Player::Start(Clock::time_point now) { Connect(now); }

void Player::Request(std::optional<Sound> sound, Clock::time_point now) {
    EndSound();
    waiting_ = std::move(sound);
    if (!waiting_) return;
    switch (state_) {
    case State::Ready: PlayWaiting(now); break;
    case State::Connecting: break;  // plays once connected
    case State::None:
        // After an attempt at 10.0 s, a request at 10.4 s falls silent, while one at 11.0 s
        // connects and keeps its sound in waiting_ for OnConnected.
        if (!lastAttempt_ || now - *lastAttempt_ >= RetryInterval) Connect(now);
        else waiting_.reset();  // silent until the next attempt is due
        break;
    }
}

void Player::OnConnected(Clock::time_point now) {
    state_ = State::Ready;
    // Cleared before PlayWaiting, which otherwise would leave the connection's older time running
    // for the new stream.
    awaitingSince_.reset();
    if (waiting_) PlayWaiting(now);
}

void Player::OnLost() { Drop(); }

void Player::OnStreamReady() { awaitingSince_.reset(); }

void Player::OnStarted() {
    if (streaming_) started_ = true;
}

void Player::OnPlayedOut() { EndSound(); }

void Player::OnStreamFailed() {
    awaitingSince_.reset();  // refused, but answered
    EndSound();
}

std::optional<Clock::time_point> Player::Deadline() const {
    if (!awaitingSince_) return std::nullopt;
    return *awaitingSince_ + AnswerTime;
}

void Player::OnDeadline(Clock::time_point now) {
    if (awaitingSince_ && now >= *awaitingSince_ + AnswerTime) Drop();
}

void Player::Connect(Clock::time_point now) {
    state_ = State::Connecting;
    lastAttempt_ = now;
    awaitingSince_ = now;
    server_.Connect();
}

void Player::PlayWaiting(Clock::time_point now) {
    server_.Play(std::move(*waiting_));
    // Moving the sound out leaves the optional engaged, so without this StartPending would stay
    // true.
    waiting_.reset();
    streaming_ = true;
    started_ = false;
    // A stream that replaces one still unanswered does not give the server more time.
    if (!awaitingSince_) awaitingSince_ = now;
}

// Leaves awaitingSince_ alone: a stream ended before its answer still counts against the server.
void Player::EndSound() {
    if (!streaming_) return;
    server_.Stop();
    streaming_ = false;
    started_ = false;
}

void Player::Drop() {
    server_.Disconnect();
    // lastAttempt_ survives, so the retry interval holds after a drop too.
    state_ = State::None;
    streaming_ = false;
    started_ = false;
    waiting_.reset();
    awaitingSince_.reset();
}

}  // namespace rt::audio
