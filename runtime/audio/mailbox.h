#pragma once
// The hand-over of the game's requests to the player's thread, which sleeps in a libpulse
// main loop: the game's thread leaves its latest request, wakes the loop if it sleeps, and
// may wait for the player to say that the request's sound has started; the player's thread
// takes the request and says so.
#include <pulse/mainloop.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "runtime/audio/player.h"

namespace rt::audio {

class Mailbox {
public:
    using Request = std::optional<Sound>;  // a sound, or none: only end the one in progress
    using Ticket = uint64_t;               // the requests in the order they were left, from 1

    struct Taken {
        Ticket ticket;
        Request request;
    };

    explicit Mailbox(pa_mainloop* loop) : loop_(loop) {}

    // From the game's thread: leaves the request in place of one not taken yet.
    Ticket Put(Request request);

    // From the game's thread: waits until the player has settled the request, or until the
    // time given. True when it was settled.
    bool AwaitSettled(Ticket ticket, Clock::time_point until);

    // From the player's thread: the request left since the last one taken, if any.
    std::optional<Taken> Take();

    // From the player's thread: the request's sound has started, or never will.
    void Settle(Ticket ticket);

    // From the player's thread, around the loop's poll: Prepare readies the loop to sleep
    // for this long at most (microseconds, -1 for no limit), or not at all while a request
    // waits; Awake says it has stopped sleeping. A request wakes the loop only while it
    // sleeps, and once, so however fast requests come the loop's wake-up pipe never fills.
    void Prepare(int timeoutMicroseconds);
    void Awake();

private:
    pa_mainloop* const loop_;
    std::mutex lock_;
    std::condition_variable settledChanged_;
    std::optional<Request> request_;
    Ticket lastPut_ = 0;
    Ticket settled_ = 0;  // every request up to this one is settled
    bool sleeping_ = false;
};

}  // namespace rt::audio
