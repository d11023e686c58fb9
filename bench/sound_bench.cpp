// A sound request's own work, and how soon its first samples reach the audio server.
//
// The request benchmarks use a recording player and need no audio. The audio ones need a
// default output whose monitor can be recorded (a PulseAudio server with a null sink, as
// test.sh starts); without one they are skipped. The latency is measured from the request
// to the first non-silent sample that parec records from the monitor, so it also counts
// the recording's own delay: the real figure is lower. The player writes the first samples
// to the server inside the request itself, so BM_RealRequest bounds that time too.
#include <benchmark/benchmark.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>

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
        const QAudioDevice output = QMediaDevices::defaultAudioOutput();
        if (output.isNull()) return false;
        parec_.start("parec", {"--device=" + QString::fromUtf8(output.id()) + ".monitor", "--raw",
                               "--format=s16le", "--channels=1", "--rate=" + QString::number(RecordRate),
                               "--latency-msec=" + QString::number(RecordLatency.count())});
        if (!parec_.waitForStarted()) return false;
        // A null sink plays late for a while after a recorder joins its monitor.
        QElapsedTimer settling;
        settling.start();
        while (settling.elapsed() < Settle.count()) Heard();
        return true;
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

// The first request of the run also makes the player; later ones reuse it.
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

// The user-interface thread's own share of a real request: ending the sound and starting
// the next one.
void BM_RealRequest(benchmark::State& state) {
    const auto image = rt::LoadResData(Module1::SoundPickUp, "sounds").value();
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        state.SkipWithError("no default audio output");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(rt::sndPlaySoundA(image, GameFlags));
}
BENCHMARK(BM_RealRequest)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    rt::testing::StartTestApplication(argc, argv);
    // The first look for an audio output connects to the audio server; a first request pays
    // this once, on top of BM_FirstSamplesLatency/first, which comes after it.
    QElapsedTimer lookup;
    lookup.start();
    const bool haveOutput = !QMediaDevices::defaultAudioOutput().isNull();
    std::printf("first audio output lookup: %.2f ms (%s)\n", double(lookup.nsecsElapsed()) / 1e6,
                haveOutput ? "found" : "none");
    Monitor recorder;
    if (recorder.Open()) monitor = &recorder;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
