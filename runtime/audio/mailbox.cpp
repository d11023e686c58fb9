#include "runtime/audio/mailbox.h"

#include <utility>

namespace rt::audio {

void Mailbox::Put(Request request) {
    std::optional<Request> replaced;
    {
        const std::lock_guard lock(lock_);
        replaced = std::exchange(request_, std::move(request));
    }
    // A request not taken yet has woken the loop already; waking it once per request it
    // takes keeps the loop's wake-up pipe from filling, however fast requests come.
    if (!replaced) pa_mainloop_wakeup(loop_);
}  // the replaced request's samples are freed here, outside the lock

std::optional<Mailbox::Request> Mailbox::Take() {
    const std::lock_guard lock(lock_);
    return std::exchange(request_, std::nullopt);
}

void Mailbox::Prepare(int timeoutMicroseconds) {
    pa_mainloop_prepare(loop_, timeoutMicroseconds);
    // Preparing empties the wake-up pipe, also of the wake-up of a request left since the
    // last Take: the loop would sleep on that request, and on every one after it, which
    // wakes nothing. Wake it again.
    const std::lock_guard lock(lock_);
    if (request_) pa_mainloop_wakeup(loop_);
}

}  // namespace rt::audio
