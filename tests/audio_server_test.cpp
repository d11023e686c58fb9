// The libpulse adapter on a loop thread of its own, as the module runs it: against the test
// audio server, against servers of the suite's own (one that never answers, one without
// the test server's silent stream), and in the environments that once made libpulse abort
// the program or complain on its standard error.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/audio/pulse_server.h"
#include "tests/stderr_capture.h"

namespace {

using namespace std::chrono_literals;
using rt::audio::Clock;
using rt::audio::Player;
using rt::audio::PulseServer;
using rt::audio::Sound;
namespace fs = std::filesystem;

// How long the suite waits for a server's event before it calls the row failed.
constexpr Clock::duration EventLimit = 5s;

// Long enough to be still playing whenever the suite looks for it.
Sound LongSound() { return {1, 22050, 16, std::vector<uint8_t>(22050 * 2 * 4)}; }
Sound ShortSound() { return {1, 22050, 16, std::vector<uint8_t>(200)}; }

// The application name the adapter gives the server: the suite's streams are told apart
// by it from those of other processes and of the suite's other rows.
std::string ApplicationName() {
    return "audio_server_test " + std::to_string(getpid()) + " " +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// The test audio server that test.sh starts, which test_main keeps from the other suites.
std::optional<std::string> TestServer() {
    const char* server = std::getenv("TOVPELKO_PULSE_SERVER");
    if (!server || !*server) return std::nullopt;
    return server;
}

// An environment variable set, or unset, until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tovpelko-audio.XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    fs::path path;
};

// The player's thread as the module runs it: Start, then Iterate until the test ends.
class PlayerThread {
public:
    explicit PlayerThread(PulseServer& server) : server_(server) {
        std::promise<void> started;
        std::future<void> startDone = started.get_future();
        thread_ = std::thread([this, started = std::move(started)]() mutable {
            server_.Start();
            started.set_value();
            while (!stop_) server_.Iterate();
            ended_.set_value();
        });
        startDone.wait();
    }
    // A request wakes the loop to see the flag; one taken just before the loop looked at
    // the flag leaves it asleep, so it is asked again until it has ended.
    ~PlayerThread() {
        stop_ = true;
        do server_.Request(std::nullopt);
        while (loopEnded_.wait_for(10ms) != std::future_status::ready);
        thread_.join();
    }
    PlayerThread(const PlayerThread&) = delete;
    PlayerThread& operator=(const PlayerThread&) = delete;

private:
    PulseServer& server_;
    std::atomic<bool> stop_{false};
    std::promise<void> ended_;
    std::future<void> loopEnded_ = ended_.get_future();
    std::thread thread_;
};

// A client of the suite's own on an audio server, to see what the adapter asked of it.
class Observer {
public:
    explicit Observer(const std::string& server)
        : loop_(pa_mainloop_new()), context_(pa_context_new(pa_mainloop_get_api(loop_), "audio_server_test")) {
        if (pa_context_connect(context_, server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return;
        RunUntil([&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) || Connected(); }, EventLimit);
    }
    ~Observer() {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        pa_mainloop_free(loop_);
    }
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    bool Connected() const { return pa_context_get_state(context_) == PA_CONTEXT_READY; }

    // How many streams the application plays on the server now; nothing when the server did
    // not say.
    std::optional<size_t> StreamsOf(const std::string& application) {
        struct Query {
            const std::string& application;
            size_t streams = 0;
        } query{application};
        const auto count = [](pa_context*, const pa_sink_input_info* info, int eol, void* self) {
            auto& query = *static_cast<Query*>(self);
            if (eol || !info) return;
            const char* name = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_NAME);
            if (name && name == query.application) ++query.streams;
        };
        if (!Complete(pa_context_get_sink_input_info_list(context_, count, &query))) return std::nullopt;
        return query.streams;
    }

    // Waits until the application plays this many streams on the server.
    bool AwaitStreams(const std::string& application, size_t count) {
        const Clock::time_point until = Clock::now() + EventLimit;
        for (;;) {
            const std::optional<size_t> streams = StreamsOf(application);
            if (!streams) return false;
            if (*streams == count) return true;
            if (Clock::now() >= until) return false;
            RunUntil([] { return false; }, 10ms);
        }
    }

    // The latency the sink works at, as its streams have asked for it.
    std::optional<pa_usec_t> ConfiguredLatency(const std::string& sink) {
        std::optional<pa_usec_t> latency;
        const auto note = [](pa_context*, const pa_sink_info* info, int eol, void* self) {
            if (!eol && info) *static_cast<std::optional<pa_usec_t>*>(self) = info->configured_latency;
        };
        if (!Complete(pa_context_get_sink_info_by_name(context_, sink.c_str(), note, &latency))) return std::nullopt;
        return latency;
    }

private:
    bool RunUntil(const std::function<bool()>& done, Clock::duration limit) {
        const Clock::time_point until = Clock::now() + limit;
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - Clock::now());
            if (left <= 0us) return false;
            if (pa_mainloop_prepare(loop_, static_cast<int>(left.count())) < 0 || pa_mainloop_poll(loop_) < 0 ||
                pa_mainloop_dispatch(loop_) < 0)
                return false;
        }
        return true;
    }

    bool Complete(pa_operation* operation) {
        if (!operation) return false;
        const bool done =
            RunUntil([&] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; }, EventLimit) &&
            pa_operation_get_state(operation) == PA_OPERATION_DONE;
        pa_operation_unref(operation);
        return done;
    }

    pa_mainloop* const loop_;
    pa_context* const context_;
};

// The loop's poll as the row wants it: counted, failed once, or held until let go (as a
// loop thread kept from its poll by the system would be).
class PollHook {
public:
    explicit PollHook(pa_mainloop* loop) { pa_mainloop_set_poll_func(loop, Poll, this); }

    // Each returns how many polls the loop has come to so far.
    uint64_t Polls() { return Set(fail_, fail_); }
    uint64_t FailNext() { return Set(fail_, true); }
    uint64_t HoldNext() { return Set(hold_, true); }
    void Release() { Set(hold_, false); }

    // Waits until the loop has come to its poll this many times in all.
    bool AwaitPolls(uint64_t count) {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, EventLimit, [&] { return polls_ >= count; });
    }

private:
    uint64_t Set(bool& flag, bool value) {
        const std::lock_guard lock(lock_);
        flag = value;
        changed_.notify_all();
        return polls_;
    }

    static int Poll(pollfd* fds, unsigned long count, int timeout, void* self) {
        auto& hook = *static_cast<PollHook*>(self);
        {
            std::unique_lock lock(hook.lock_);
            ++hook.polls_;
            hook.changed_.notify_all();
            if (std::exchange(hook.fail_, false)) {
                errno = EINVAL;
                return -1;
            }
            hook.changed_.wait(lock, [&] { return !hook.hold_; });
        }
        return poll(fds, count, timeout);
    }

    std::mutex lock_;
    std::condition_variable changed_;
    uint64_t polls_ = 0;
    bool fail_ = false;
    bool hold_ = false;
};

// The rows that play through the test audio server.
class AudioServer : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<std::string> server = TestServer();
        if (!server) GTEST_SKIP() << "no PULSE_SERVER: ./test.sh starts a test audio server";
        serverEnv.emplace("PULSE_SERVER", server);
        observer.emplace(*server);
        ASSERT_TRUE(observer->Connected()) << "the test audio server at " << *server << " does not answer";
    }

    const std::string name = ApplicationName();
    std::optional<ScopedEnv> serverEnv;
    std::optional<Observer> observer;
};

}  // namespace

namespace {

// However many requests come while the loop is kept from its poll, the first wakes it and
// no other: libpulse says "pa_write() failed while trying to wake up the mainloop" on the
// standard error once the wake-up pipe is full.
TEST_F(AudioServer, ABurstOfRequestsPrintsNothing) {
    StderrCapture stderrOutput;
    {
        PulseServer server(name);
        PollHook hook(server.Loop());
        hook.HoldNext();  // the loop's first poll, while the connection is owed: no request waits
        PlayerThread player(server);
        const bool held = hook.AwaitPolls(1);
        for (int i = 0; held && i < 100000; ++i) server.Request(ShortSound());
        hook.Release();  // before the loop thread is stopped, whatever came of the wait
        ASSERT_TRUE(held);
        server.Request(LongSound());
        EXPECT_TRUE(observer->AwaitStreams(name, 1));
    }
    EXPECT_EQ(stderrOutput.Finish().substr(0, 300), "");  // the first lines tell enough
}

// Requests that come faster than the server makes their streams each end a stream that the
// server is still making. The server refuses a stream past its limit on a sink (256), and
// would refuse the last request's: at most one stream waits to be made.
TEST_F(AudioServer, TheLastOfRequestsFasterThanTheServerPlays) {
    PulseServer server(name);
    PollHook hook(server.Loop());
    PlayerThread player(server);
    for (int i = 0; i < 400; ++i) {
        const uint64_t polls = hook.Polls();
        server.Request(ShortSound());
        ASSERT_TRUE(hook.AwaitPolls(polls + 1));  // taken, and each by a round of its own
    }
    server.Request(LongSound());
    EXPECT_TRUE(observer->AwaitStreams(name, 1));
}

// A request with nothing to play ends the sound in progress, whether no sound at all or one
// without samples, which libpulse would not have written ("Assertion 'data' failed").
TEST_F(AudioServer, ARequestWithoutSamplesEndsTheSoundAndTheNextOnePlays) {
    PulseServer server(name);
    PlayerThread player(server);
    for (const std::optional<Sound>& silent : {std::optional<Sound>(), std::optional(Sound{1, 22050, 16, {}})}) {
        SCOPED_TRACE(silent ? "a sound without samples" : "no sound");
        EXPECT_TRUE(server.Request(LongSound()));
        ASSERT_TRUE(observer->AwaitStreams(name, 1));
        server.Request(silent);
        EXPECT_TRUE(observer->AwaitStreams(name, 0));
    }
    EXPECT_TRUE(server.Request(LongSound()));
    EXPECT_TRUE(observer->AwaitStreams(name, 1));
}

}  // namespace

namespace {

// libpulse asserts on a dispatch after a failed poll: the loop polls again instead.
TEST_F(AudioServer, AFailedPollIsPolledAgainAndRequestsStillPlay) {
    PulseServer server(name);
    PollHook hook(server.Loop());
    PlayerThread player(server);
    EXPECT_TRUE(server.Request(LongSound()));
    ASSERT_TRUE(observer->AwaitStreams(name, 1));

    const uint64_t polls = hook.FailNext();
    server.Request(std::nullopt);  // wakes the loop, whose next poll fails
    ASSERT_TRUE(hook.AwaitPolls(polls + 2));
    EXPECT_TRUE(observer->AwaitStreams(name, 0));
    EXPECT_TRUE(server.Request(LongSound()));
    EXPECT_TRUE(observer->AwaitStreams(name, 1));
}

// A unix socket that takes connections and never says a word: a stalled server. It notes
// when each connection came and when the client closed it.
class SilentServer {
public:
    struct Connection {
        Clock::time_point opened;
        std::optional<Clock::time_point> closed;
    };

    explicit SilentServer(const fs::path& socketPath) : listener_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socketPath.string().copy(address.sun_path, sizeof address.sun_path - 1);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 8) != 0 ||
            pipe2(stop_, O_CLOEXEC) != 0)
            throw std::runtime_error("the silent server's socket failed");
        thread_ = std::thread([this] { Serve(); });
    }
    ~SilentServer() {
        close(stop_[1]);
        thread_.join();
        close(stop_[0]);
        close(listener_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // Waits until the connections so far meet the condition; what they are then.
    std::vector<Connection> Await(const std::function<bool(const std::vector<Connection>&)>& holds) {
        std::unique_lock lock(lock_);
        changed_.wait_for(lock, EventLimit, [&] { return holds(connections_); });
        return connections_;
    }

private:
    void Serve() {
        std::vector<pollfd> watched{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        std::vector<size_t> connectionOf{0, 0};  // for each watched client, its connection
        while (poll(watched.data(), watched.size(), -1) >= 0 && !watched[0].revents) {
            const Clock::time_point now = Clock::now();
            const std::lock_guard lock(lock_);
            for (size_t i = watched.size(); i-- > 2;) {
                char discarded[4096];
                if (!watched[i].revents || read(watched[i].fd, discarded, sizeof discarded) > 0) continue;
                connections_[connectionOf[i]].closed = now;
                close(watched[i].fd);
                watched.erase(watched.begin() + i);
                connectionOf.erase(connectionOf.begin() + i);
            }
            if (watched[1].revents) {
                watched.push_back({accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC), POLLIN, 0});
                connectionOf.push_back(connections_.size());
                connections_.push_back({now, std::nullopt});
            }
            changed_.notify_all();
        }
        for (size_t i = 2; i < watched.size(); ++i) close(watched[i].fd);
    }

    const int listener_;
    int stop_[2] = {-1, -1};
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Connection> connections_;
    std::thread thread_;
};

// A server that owes the player an answer is dropped after the answer time, even while
// nothing else happens; the next request after the retry interval reaches for it again.
TEST(AudioServerStalled, TheConnectionIsDroppedAfterTheAnswerTimeAndTriedAgain) {
    TempDir dir;
    SilentServer silent(dir.path / "native");
    const ScopedEnv env("PULSE_SERVER", "unix:" + (dir.path / "native").string());
    PulseServer server(ApplicationName());
    PlayerThread player(server);

    const std::vector<SilentServer::Connection> first =
        silent.Await([](const auto& connections) { return !connections.empty() && connections[0].closed; });
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(first[0].closed) << "the stalled connection was never dropped";
    EXPECT_GE(*first[0].closed - first[0].opened, Player::AnswerTime - 100ms);
    EXPECT_LE(*first[0].closed - first[0].opened, Player::AnswerTime + 1s);

    server.Request(ShortSound());  // a retry interval after the first attempt at least
    const std::vector<SilentServer::Connection> again =
        silent.Await([](const auto& connections) { return connections.size() == 2; });
    EXPECT_EQ(again.size(), 2u) << "no new attempt";
}

// A server string that no server could have, which libpulse aborted on, is no server.
struct ServerString {
    const char* name;
    std::string servers;
};

class AudioServerString : public ::testing::TestWithParam<ServerString> {};

TEST_P(AudioServerString, FarTooLongIsNoServerAndPrintsNothing) {
    const ScopedEnv env("PULSE_SERVER", GetParam().servers);
    StderrCapture stderrOutput;
    {
        PulseServer server(ApplicationName());
        PlayerThread player(server);
        EXPECT_FALSE(server.Request(ShortSound()));
    }
    EXPECT_EQ(stderrOutput.Finish().substr(0, 300), "");
}

INSTANTIATE_TEST_SUITE_P(, AudioServerString,
                         ::testing::Values(ServerString{"TcpHost", "tcp:" + std::string(20000, 'a')},
                                           ServerString{"UnixPath", "unix:/" + std::string(20000, 'a')}),
                         [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

std::optional<fs::path> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const size_t end = std::min(rest.find(':'), rest.size());
        const fs::path candidate = fs::path(rest.substr(0, end)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return std::nullopt;
}

// A PulseAudio server of the row's own, started as scripts/test_services.sh runs the test
// server but without its silent stream, so that the sink works at the latency that the
// row's stream asks for. Stopped at the end of the row.
class OwnAudioServer {
public:
    static constexpr const char* Sink = "tovpelko_sink";  // the script's

    explicit OwnAudioServer(const fs::path& bash) {
        std::vector<std::string> arguments{bash.string(), "-c", "source \"$0\"; run_audio_server \"$1\" \"$2\"",
                                           TOVPELKO_TEST_SERVICES, dir_.path.string(), Socket().string()};
        std::vector<std::string> environment;
        if (const char* path = std::getenv("PATH")) environment.push_back(std::string("PATH=") + path);
        // Made before the fork: the child of a process with threads only execs.
        const std::vector<char*> argv = Pointers(arguments), envp = Pointers(environment);
        const int log = open((dir_.path / "pulseaudio.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(log);
    }
    ~OwnAudioServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    OwnAudioServer(const OwnAudioServer&) = delete;
    OwnAudioServer& operator=(const OwnAudioServer&) = delete;

    std::string Address() const { return "unix:" + Socket().string(); }

    // Waits until it answers: false when it ends or takes too long.
    bool Await() const {
        const Clock::time_point until = Clock::now() + EventLimit;
        while (Clock::now() < until && waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (Observer(Address()).Connected()) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    std::string Log() const {
        std::ifstream file(dir_.path / "pulseaudio.log");
        return {std::istreambuf_iterator<char>(file), {}};
    }

private:
    fs::path Socket() const { return dir_.path / "native"; }

    static std::vector<char*> Pointers(std::vector<std::string>& strings) {
        std::vector<char*> pointers;
        for (std::string& s : strings) pointers.push_back(s.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    TempDir dir_;
    pid_t pid_ = -1;
};

// Alone on its sink, the player's stream sets how long the server holds a sound before it
// plays: the short target that a sound's start within its bound needs.
TEST(AudioServerLatency, TheStreamAsksTheSinkForAShortLatency) {
    const std::optional<fs::path> bash = FindProgram("bash");
    if (!FindProgram("pulseaudio") || !bash) GTEST_SKIP() << "no pulseaudio or no bash";
    OwnAudioServer own(*bash);
    ASSERT_TRUE(own.Await()) << own.Log();
    const ScopedEnv env("PULSE_SERVER", own.Address());
    Observer observer(own.Address());
    const std::string name = ApplicationName();
    PulseServer server(name);
    PlayerThread player(server);
    server.Request(LongSound());
    ASSERT_TRUE(observer.AwaitStreams(name, 1));
    // The sink works at a fraction of the stream's target length: with a target of 50 ms
    // it is configured to some 12 ms, with 500 ms to some 230 ms.
    const std::optional<pa_usec_t> latency = observer.ConfiguredLatency(OwnAudioServer::Sink);
    ASSERT_TRUE(latency);
    EXPECT_GT(*latency, 0u);
    EXPECT_LE(*latency, 50000u);
}

}  // namespace

namespace {

constexpr uid_t Nobody = 65534;

enum ChildExit { Ran = 0, NoPrivilegesToDrop = 2, NoFiles = 3 };

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// In the row's child: the player reaches for a server where none runs, with a client
// configuration that lets libpulse start one, and a stand-in for the server that leaves a
// mark when started. libpulse never starts one for root, so root runs it as nobody.
ChildExit RunWithoutAServer(const fs::path& dir, const fs::path& marker) {
    if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0))
        return NoPrivilegesToDrop;
    const fs::path standIn = dir / "pulseaudio-stand-in", config = dir / "client.conf", runtime = dir / "runtime";
    WriteFile(standIn, "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    WriteFile(config, "autospawn = yes\ndaemon-binary = " + standIn.string() + "\n");
    std::error_code failed;
    fs::permissions(standIn, fs::perms::owner_all, failed);
    if (failed || !fs::create_directory(runtime, failed)) return NoFiles;
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    setenv("PULSE_CLIENTCONFIG", config.c_str(), 1);
    setenv("PULSE_RUNTIME_PATH", runtime.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("HOME", dir.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    unsetenv("PULSE_SERVER");
    unsetenv("DISPLAY");
    PulseServer server("audio_server_test");
    PlayerThread player(server);
    server.Request(ShortSound());
    return Ran;
}

// A game's sound is no reason to start the desktop's audio server.
TEST(AudioServerAutospawn, NoServerIsStartedForThePlayer) {
    TempDir dir;
    const fs::path marker = dir.path / "started";
    if (getuid() == 0) {
        ASSERT_EQ(chown(dir.path.c_str(), Nobody, Nobody), 0);
    }
    const pid_t child = fork();
    if (child == 0) _exit(RunWithoutAServer(dir.path, marker));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == NoPrivilegesToDrop) GTEST_SKIP() << "root, and cannot run the row as nobody";
    ASSERT_EQ(WEXITSTATUS(status), Ran);
    EXPECT_FALSE(fs::exists(marker)) << "the stand-in server was started";
}

}  // namespace
