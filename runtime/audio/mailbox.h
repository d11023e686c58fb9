#pragma once
// The hand-over of the game's requests to the player's thread, which sleeps in a libpulse
// main loop: the game's thread leaves its latest request and wakes the loop, the player's
// thread takes it.
#include <pulse/mainloop.h>

#include <mutex>
#include <optional>

#include "runtime/audio/player.h"

namespace rt::audio {

class Mailbox {
public:
    using Request = std::optional<Sound>;  // a sound, or none: only end the one in progress

    explicit Mailbox(pa_mainloop* loop) : loop_(loop) {}

    // From the game's thread: leaves the request in place of one not taken yet.
    void Put(Request request);

    // From the player's thread: the request left since the last one taken, if any.
    std::optional<Request> Take();

    // From the player's thread, before the loop's poll: prepares the loop to sleep for this
    // long at most (microseconds, -1 for no limit), or not at all while a request waits.
    void Prepare(int timeoutMicroseconds);

private:
    pa_mainloop* const loop_;
    std::mutex lock_;
    std::optional<Request> request_;
};

}  // namespace rt::audio
