// The audio player's rules, against a fake audio server and a clock the tests set, and the
// hand-over of the game's requests to the player's thread, on a main loop of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/audio/mailbox.h"
#include "runtime/audio/player.h"
#include "runtime/audio/pulse_server.h"

namespace {

using rt::audio::Clock;
using rt::audio::Player;
using rt::audio::Sound;
using std::chrono::milliseconds;
using Calls = std::vector<std::string>;

// Records what the player asks of it; the tests report the server's answers.
struct FakeServer : rt::audio::Server {
    Calls calls;
    void Connect() override { calls.push_back("connect"); }
    void Disconnect() override { calls.push_back("disconnect"); }
    void Play(Sound sound) override { calls.push_back("play " + std::to_string(sound.Samples.size())); }
    void Stop() override { calls.push_back("stop"); }
    Calls Take() { return std::exchange(calls, {}); }
};

Clock::time_point At(int ms) { return Clock::time_point{} + milliseconds(ms); }

// A sound told apart by its length.
Sound Bytes(size_t length) { return {1, 22050, 16, std::vector<uint8_t>(length)}; }

class AudioPlayer : public ::testing::Test {
protected:
    // Started and connected at time 0.
    void SetUp() override {
        player.Start(At(0));
        player.OnConnected(At(1));
        server.Take();
    }
    FakeServer server;
    Player player{server};
};

TEST_F(AudioPlayer, EachRequestEndsTheSoundInProgress) {
    player.Request(Bytes(10), At(100));
    EXPECT_EQ(server.Take(), Calls{"play 10"});
    player.OnStreamReady();
    player.Request(Bytes(10), At(200));  // the same sound again starts from its beginning
    EXPECT_EQ(server.Take(), (Calls{"stop", "play 10"}));
    player.Request(std::nullopt, At(300));  // a request that cannot play ends it all the same
    EXPECT_EQ(server.Take(), Calls{"stop"});

    player.Request(Bytes(20), At(400));
    player.OnStreamReady();
    player.OnStarted();
    player.OnPlayedOut();  // let go once played out: nothing runs while the game is idle
    EXPECT_EQ(server.Take(), (Calls{"play 20", "stop"}));
    EXPECT_EQ(player.Deadline(), std::nullopt);
    player.Request(Bytes(30), At(500));
    EXPECT_EQ(server.Take(), Calls{"play 30"});
}

TEST_F(AudioPlayer, AStreamTheServerRefusesLeavesTheConnection) {
    player.Request(Bytes(10), At(100));
    player.OnStreamFailed();
    EXPECT_EQ(server.Take(), (Calls{"play 10", "stop"}));
    EXPECT_EQ(player.Deadline(), std::nullopt);
    EXPECT_TRUE(player.HasOutput());
    player.Request(Bytes(20), At(200));
    EXPECT_EQ(server.Take(), Calls{"play 20"});
}

TEST(AudioPlayerStart, TheLatestRequestWaitingForTheConnectionWins) {
    FakeServer server;
    Player player{server};
    player.Start(At(0));
    EXPECT_TRUE(player.HasOutput());
    for (size_t length : {10, 20, 30}) player.Request(Bytes(length), At(int(length)));
    EXPECT_EQ(server.Take(), Calls{"connect"});
    player.OnConnected(At(40));
    EXPECT_EQ(server.Take(), Calls{"play 30"});
}

// No server: one attempt at the start, then at most one a second, each at a request.
TEST(AudioPlayerStart, WithoutAServerTriesAtMostOnceASecond) {
    FakeServer server;
    Player player{server};
    player.Start(At(0));
    player.OnLost();
    EXPECT_EQ(server.Take(), (Calls{"connect", "disconnect"}));
    EXPECT_FALSE(player.HasOutput());
    for (int ms = 100; ms < 1000; ms += 100) player.Request(Bytes(10), At(ms));
    EXPECT_EQ(server.Take(), Calls{});
    EXPECT_FALSE(player.HasOutput());

    player.Request(Bytes(10), At(1000));
    player.OnLost();
    player.Request(Bytes(10), At(1500));
    EXPECT_EQ(server.Take(), (Calls{"connect", "disconnect"}));

    // The server is back: the request that reached for it is heard.
    player.Request(Bytes(20), At(2000));
    EXPECT_TRUE(player.HasOutput());
    player.OnConnected(At(2003));
    EXPECT_EQ(server.Take(), (Calls{"connect", "play 20"}));
}

TEST_F(AudioPlayer, AServerThatDiesIsReachedAgainAtTheNextRequest) {
    player.Request(Bytes(10), At(100));
    player.OnStreamReady();
    player.OnStreamFailed();
    player.OnLost();
    EXPECT_EQ(server.Take(), (Calls{"play 10", "stop", "disconnect"}));
    player.Request(Bytes(20), At(1500));
    player.OnConnected(At(1502));
    EXPECT_EQ(server.Take(), (Calls{"connect", "play 20"}));
}

// A stalled server owes the answer to a new stream; the requests that follow do not give
// it more time.
TEST_F(AudioPlayer, AServerThatDoesNotAnswerIsDroppedAfterAnAnswerTime) {
    player.Request(Bytes(10), At(1000));
    player.Request(Bytes(20), At(1500));
    EXPECT_EQ(server.Take(), (Calls{"play 10", "stop", "play 20"}));
    ASSERT_EQ(player.Deadline(), At(1000) + Player::AnswerTime);
    player.OnDeadline(At(1999));
    EXPECT_EQ(server.Take(), Calls{});
    player.OnDeadline(At(2000));
    EXPECT_EQ(server.Take(), Calls{"disconnect"});
    EXPECT_FALSE(player.HasOutput());
    EXPECT_EQ(player.Deadline(), std::nullopt);

    // Reached for again at the next request; a connection it does not answer is dropped too.
    player.Request(Bytes(30), At(2500));
    EXPECT_EQ(player.Deadline(), At(2500) + Player::AnswerTime);
    player.Request(Bytes(40), At(3000));
    player.OnDeadline(At(3500));
    EXPECT_EQ(server.Take(), (Calls{"connect", "disconnect"}));

    // Resumed: heard again.
    player.Request(Bytes(50), At(4000));
    player.OnConnected(At(4001));
    player.OnStreamReady();
    EXPECT_EQ(server.Take(), (Calls{"connect", "play 50"}));
    EXPECT_EQ(player.Deadline(), std::nullopt);
}

// A request waits for its sound to start while the server can be heard and owes no answer;
// the wait ends once the server plays the sound, refuses it or is dropped.
TEST_F(AudioPlayer, ARequestWaitsUntilItsSoundStartsAtTheServer) {
    ASSERT_TRUE(player.WaitsForStart());
    player.Request(Bytes(10), At(100));
    EXPECT_TRUE(player.StartPending());
    EXPECT_FALSE(player.WaitsForStart());  // the new stream is owed
    player.OnStreamReady();
    EXPECT_TRUE(player.StartPending());  // made and holding the samples, not playing yet
    EXPECT_TRUE(player.WaitsForStart());
    player.OnStarted();
    EXPECT_FALSE(player.StartPending());

    player.Request(Bytes(20), At(200));
    player.OnStreamFailed();
    EXPECT_FALSE(player.StartPending());
    EXPECT_TRUE(player.WaitsForStart());

    player.Request(Bytes(30), At(300));
    player.OnDeadline(At(300) + Player::AnswerTime);
    EXPECT_FALSE(player.StartPending());
    EXPECT_FALSE(player.WaitsForStart());  // no server now: the next request goes on at once
    player.Request(Bytes(40), At(400));
    EXPECT_FALSE(player.StartPending());  // silent until the next attempt
}

TEST(AudioPlayerStart, NoRequestWaitsWhileTheServerOwesAnAnswerOrIsUnknown) {
    FakeServer server;
    Player player{server};
    EXPECT_FALSE(player.WaitsForStart());  // not started: no server known
    player.Start(At(0));
    EXPECT_FALSE(player.WaitsForStart());  // the connection is owed
    player.Request(Bytes(10), At(10));
    EXPECT_TRUE(player.StartPending());    // plays once connected...
    player.OnLost();
    EXPECT_FALSE(player.StartPending());   // ...or never
    EXPECT_FALSE(player.WaitsForStart());
}

TEST(AudioSound, IsACopyOfTheWholeFramesOfItsImage) {
    const std::vector<uint8_t> image{9, 9, 1, 2, 3, 4, 9};
    const std::optional<Sound> sound = Sound::Of(image.data(), {2, 44100, 8, 2, 4});
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->Channels, 2);
    EXPECT_EQ(sound->SamplesPerSec, 44100u);
    EXPECT_EQ(sound->BitsPerSample, 8);
    EXPECT_EQ(sound->Samples, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(Sound::Of(image.data(), {2, 44100, 8, 2, 0}), std::nullopt);  // nothing to play
}

// The player's thread has taken a request and is on its way to its next poll when the game
// leaves another: that poll does not sleep, so neither this request nor the next ones,
// which wake nothing, wait for the server's next event.
TEST(AudioMailbox, ARequestLeftBeforeThePollIsTakenAtOnce) {
    pa_mainloop* const loop = pa_mainloop_new();
    rt::audio::Mailbox mailbox(loop);
    mailbox.Put(Bytes(10));
    ASSERT_TRUE(mailbox.Take());
    mailbox.Put(Bytes(20));
    mailbox.Prepare(0);
    EXPECT_GT(pa_mainloop_poll(loop), 0);  // woken: a poll without a limit would return too
    mailbox.Awake();
    pa_mainloop_dispatch(loop);
    const rt::audio::Mailbox::Ticket last = mailbox.Put(std::nullopt);  // replaces the waiting one
    const std::optional<rt::audio::Mailbox::Taken> taken = mailbox.Take();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->ticket, last);
    EXPECT_EQ(taken->request, std::nullopt);
    EXPECT_FALSE(mailbox.Take());

    mailbox.Prepare(0);  // nothing waits: the poll would sleep
    EXPECT_EQ(pa_mainloop_poll(loop), 0);
    mailbox.Awake();
    pa_mainloop_dispatch(loop);

    // Asleep, the loop is woken by the first request left and by nothing after it.
    mailbox.Prepare(-1);
    mailbox.Put(Bytes(30));
    mailbox.Put(Bytes(40));
    EXPECT_GT(pa_mainloop_poll(loop), 0);
    mailbox.Awake();
    pa_mainloop_dispatch(loop);
    pa_mainloop_free(loop);
}

// The game's thread waits for its request to be settled: not at all once it is, up to the
// time given otherwise.
TEST(AudioMailbox, TheWaitForARequestEndsWhenItIsSettledOrAtItsBound) {
    pa_mainloop* const loop = pa_mainloop_new();
    rt::audio::Mailbox mailbox(loop);
    const auto first = mailbox.Put(Bytes(10));
    const auto second = mailbox.Put(Bytes(20));
    EXPECT_FALSE(mailbox.AwaitSettled(first, Clock::now()));  // at the bound
    mailbox.Settle(second);                                    // settles the one it replaced too
    EXPECT_TRUE(mailbox.AwaitSettled(first, Clock::time_point::max()));
    EXPECT_TRUE(mailbox.AwaitSettled(second, Clock::time_point::max()));

    const auto third = mailbox.Put(Bytes(30));
    std::thread player([&] { mailbox.Settle(mailbox.Take()->ticket); });
    EXPECT_TRUE(mailbox.AwaitSettled(third, Clock::time_point::max()));
    player.join();
    pa_mainloop_free(loop);
}

// A server string naming an address no server could have is no server: libpulse would
// abort on some of them.
TEST(AudioServerString, FitsOnlyWithEveryAddressWithinTheSystemsLimits) {
    const std::string path107 = "/" + std::string(106, 'p'), host1024(1024, 'h');
    const struct {
        std::string servers;
        bool fits;
    } rows[] = {
        {"", true},
        {"unix:/run/user/1000/pulse/native", true},
        {"unix:" + path107, true},
        {"unix:" + path107 + "p", false},
        {path107, true},
        {path107 + "p", false},
        {"{0123abcd}unix:" + path107, true},
        {"{0123abcd}unix:" + path107 + "p", false},
        {"tcp:" + host1024 + ":65535", true},
        {"tcp6:" + host1024 + "h:65535", false},
        {host1024, true},
        {std::string(10179, 'h'), false},
        {"tcp:localhost:4713  unix:" + path107, true},
        {"tcp:localhost:4713 unix:" + path107 + "p", false},  // one that cannot fit spoils the list
        {"  localhost\t", true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(rt::audio::ServerStringFits(row.servers), row.fits) << row.servers.substr(0, 40) << " ("
                                                                       << row.servers.size() << " characters)";
}

}  // namespace
