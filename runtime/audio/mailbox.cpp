#include "runtime/audio/mailbox.h"

#include <utility>

namespace rt::audio {

Mailbox::Ticket Mailbox::Put(Request request) {
    std::optional<Request> replaced;
    Ticket ticket = 0;
    bool wake = false;
    {
        const std::lock_guard lock(lock_);
        replaced = std::exchange(request_, std::move(request));
        ticket = ++lastPut_;
        wake = std::exchange(sleeping_, false);
    }
    if (wake) pa_mainloop_wakeup(loop_);
    return ticket;
}  // the replaced request's samples are freed here, outside the lock

bool Mailbox::AwaitSettled(Ticket ticket, Clock::time_point until) {
    std::unique_lock lock(lock_);
    return settledChanged_.wait_until(lock, until, [&] { return settled_ >= ticket; });
}

std::optional<Mailbox::Taken> Mailbox::Take() {
    const std::lock_guard lock(lock_);
    if (!request_) return std::nullopt;
    return Taken{lastPut_, *std::exchange(request_, std::nullopt)};
}

void Mailbox::Settle(Ticket ticket) {
    {
        const std::lock_guard lock(lock_);
        if (ticket <= settled_) return;
        settled_ = ticket;
    }
    settledChanged_.notify_all();
}

void Mailbox::Prepare(int timeoutMicroseconds) {
    // Preparing empties the wake-up pipe, so the loop only counts as asleep from here on;
    // a request left before must wake it itself.
    pa_mainloop_prepare(loop_, timeoutMicroseconds);
    bool wake = false;
    {
        const std::lock_guard lock(lock_);
        wake = request_.has_value();
        sleeping_ = !wake;
    }
    if (wake) pa_mainloop_wakeup(loop_);
}

void Mailbox::Awake() {
    const std::lock_guard lock(lock_);
    sleeping_ = false;
}

}  // namespace rt::audio
