// A sound request's own work, and how soon its first samples reach the audio server.
//
// The request benchmarks use a recording player and need no audio. The audio ones need a
// default output whose monitor can be recorded (a PulseAudio server with a null sink, as
// test.sh starts); without one they are skipped. The player is started as the game starts
// it after its first frame, and has reached the server by the first request. The latency
// is measured from the request to the first non-silent sample that parec records from the
// monitor, so it also counts the recording's own delay: the real figure is lower.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "runtime/resources.h"
#include "runtime/sound.h"
#include "runtime/testing.h"
#include "runtime/wave.h"
#include "sound/module1.h"

namespace {

constexpr uint32_t GameFlags = rt::SND_ASYNC | rt::SND_NODEFAULT | rt::SND_MEMORY;
constexpr int RecordRate = 22050;
constexpr int16_t Audible = 200;  // a recorded sample above this is the sound, not silence
constexpr std::chrono::milliseconds GiveUp{2000}, Quiet{300}, Settle{3000},
                                    RecordLatency{5};

void BM_PlaySoundEffect(benchmark::State& state) {
    rt::testing::SetSoundPlayer([](std::span<const uint8_t> image, uint32_t) {
        benchmark::DoNotOptimize(image.data());
        return true;
    });
    const auto n = static_cast<int16_t>(state.range(0));
    for (auto _ : state) Module1::PlaySoundEffect(n);
    rt::testing::SetSoundPlayer(nullptr);
}
BENCHMARK(BM_PlaySoundEffect)->DenseRange(Module1::SoundPickUp, Module1::SoundAboutOpened)
    ->Unit(benchmark::kMicrosecond);

void BM_ParseWaveImage(benchmark::State& state) {
    const auto image = rt::LoadResData(Module1::SoundTowerFinished, "sounds").value();
    for (auto _ : state) benchmark::DoNotOptimize(rt::ParseWaveImage(image));
}
BENCHMARK(BM_ParseWaveImage);

// Records the default output's monitor with parec, to see when a sound reaches the server.
class Monitor {
public:
    bool Open() {
        parec_.start("parec", {"--device=@DEFAULT_MONITOR@", "--raw",
                               "--format=s16le", "--channels=1", "--rate=" + QString::number(RecordRate),
                               "--latency-msec=" + QString::number(RecordLatency.count())});
        if (!parec_.waitForStarted()) return false;
        // A null sink plays late for a while after a recorder joins its monitor.
        QElapsedTimer settling;
        settling.start();
        while (settling.elapsed() < Settle.count()) Heard();
        return parec_.state() == QProcess::Running;  // it ends at once without a server
    }

    ~Monitor() {
        parec_.kill();
        parec_.waitForFinished();
    }

    // Waits until the monitor has heard nothing for a while.
    void AwaitQuiet() {
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < Quiet.count())
            if (Heard()) quiet.restart();
    }

    // The time from `start` until the monitor hears something, or -1 after a long wait.
    double SecondsUntilHeard(const QElapsedTimer& start) {
        while (start.elapsed() < GiveUp.count())
            if (Heard()) return double(start.nsecsElapsed()) / 1e9;
        return -1;
    }

private:
    bool Heard() {
        QCoreApplication::processEvents();
        parec_.waitForReadyRead(1);
        pending_ += parec_.readAllStandardOutput();
        const auto* samples = reinterpret_cast<const int16_t*>(pending_.constData());
        const qsizetype count = pending_.size() / 2;
        bool heard = false;
        for (qsizetype i = 0; i < count && !heard; ++i) heard = std::abs(samples[i]) > Audible;
        pending_.remove(0, count * 2);
        return heard;
    }

    QProcess parec_;
    QByteArray pending_;
};

Monitor* monitor = nullptr;

// The first request of the run, and later ones.
void BM_FirstSamplesLatency(benchmark::State& state) {
    if (!monitor) {
        state.SkipWithError("no default audio output, or no parec to record its monitor");
        return;
    }
    const auto image = rt::LoadResData(Module1::SoundPickUp, "sounds").value();
    for (auto _ : state) {
        monitor->AwaitQuiet();
        QElapsedTimer start;
        start.start();
        if (!rt::sndPlaySoundA(image, GameFlags)) {
            state.SkipWithError("the player did not start the sound");
            return;
        }
        const double seconds = monitor->SecondsUntilHeard(start);
        if (seconds < 0) {
            state.SkipWithError("the sound was not heard on the monitor");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FirstSamplesLatency)->Name("BM_FirstSamplesLatency/first")->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSamplesLatency)->Name("BM_FirstSamplesLatency/again")->Iterations(20)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The user-interface thread's own share of a real request: handing it to the player and
// waiting for its sound to start at the server, back to back and at the replay's pace of a
// request every half second. The wait is bounded by the player's start wait, 50 ms.
void BM_RealRequest(benchmark::State& state) {
    const auto image = rt::LoadResData(Module1::SoundPickUp, "sounds").value();
    if (!monitor) {
        state.SkipWithError("no default audio output");
        return;
    }
    const std::chrono::milliseconds pace{state.range(0)};
    for (auto _ : state) {
        const auto due = std::chrono::steady_clock::now() + pace;
        while (std::chrono::steady_clock::now() < due) QCoreApplication::processEvents();
        QElapsedTimer request;
        request.start();
        benchmark::DoNotOptimize(rt::sndPlaySoundA(image, GameFlags));
        state.SetIterationTime(double(request.nsecsElapsed()) / 1e9);
    }
}
double Slowest(const std::vector<double>& times) { return *std::max_element(times.begin(), times.end()); }
BENCHMARK(BM_RealRequest)->Name("BM_RealRequest/back_to_back")->Arg(0)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealRequest)->Name("BM_RealRequest/every_500ms")->Arg(500)->Iterations(1)->Repetitions(20)
    ->UseManualTime()->ComputeStatistics("max", Slowest)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    rt::testing::StartTestApplication(argc, argv);
    // What the game's thread pays to start the player after its first frame; the loading
    // and the connection to the server happen on threads of their own meanwhile.
    QElapsedTimer starting;
    starting.start();
    rt::StartSoundPlayer();
    std::printf("starting the player: %.3f ms on the caller's thread\n", double(starting.nsecsElapsed()) / 1e6);
    Monitor recorder;
    if (recorder.Open()) monitor = &recorder;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
