// The main window's handlers one by one, the move list for nine discs, and the pace of a
// replay on the real timer. Sounds go to a player that only takes the request.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <span>
#include <vector>

#include "board/form1.h"
#include "picture_windows/frmabout.h"
#include "runtime/app.h"
#include "runtime/msgbox.h"
#include "runtime/testing.h"

struct Form1Probe {
    static void BuildMoveList(Form1& f) {
        f.cacah = 0;
        f.BuildMoveList(9, 1, 3, 2);
    }
    static int16_t& TowerHeight(Form1& f) { return f.TowerHeight; }
};

namespace {

constexpr float BareY = 1800;  // a row of the window that no control covers
constexpr float OverPeg1 = 1000, OverPeg2 = 4000, AlsoOverPeg2 = 5000;
constexpr int16_t TallestTower = 9;
constexpr int PaceTicks = 20;

// One window for the whole run, shown once; each benchmark puts it in the state it needs.
Form1& Window() {
    static Form1* form = [] {
        auto* f = new Form1;
        f->Show();
        return f;
    }();
    return *form;
}

void Quiet() {
    rt::testing::SetSoundPlayer([](std::span<const uint8_t>, uint32_t) { return true; });
    rt::testing::SetMsgBoxAnswerer([](const rt::testing::MsgBoxCall& call) {
        return call.Buttons == rt::vbOKCancel ? rt::vbOK : call.Title == "Terus terang aja deh lo !!" ? rt::vbNo : rt::vbYes;
    });
}

void StartGame(Form1& form, int16_t height) {
    form.Solving = false;
    form.Timer1.SetEnabled(false);
    form.GamesSelesai = true;
    form.tinggi(height).RaiseClick();
}

void BM_MouseMoveWithinZone(benchmark::State& state) {
    Form1& form = Window();
    StartGame(form, 3);
    form.RaiseMouseMove(0, 0, OverPeg2, BareY);
    bool flip = false;
    for (auto _ : state) {
        form.RaiseMouseMove(0, 0, (flip = !flip) ? OverPeg2 : AlsoOverPeg2, BareY);
    }
}
BENCHMARK(BM_MouseMoveWithinZone);

void BM_MouseMoveAcrossZones(benchmark::State& state) {
    Form1& form = Window();
    StartGame(form, 3);
    bool flip = false;
    for (auto _ : state) {
        form.RaiseMouseMove(0, 0, (flip = !flip) ? OverPeg1 : OverPeg2, BareY);
    }
}
BENCHMARK(BM_MouseMoveAcrossZones);

void BM_SlotImageMouseMoveAcrossPegs(benchmark::State& state) {
    Form1& form = Window();
    StartGame(form, 3);
    bool flip = false;
    for (auto _ : state) {
        form.Pic((flip = !flip) ? 5 : 14).RaiseMouseMove(0, 0, 0, 0);
    }
}
BENCHMARK(BM_SlotImageMouseMoveAcrossPegs);

// Alternate clicks over peg 1 lift its top disc and set it back: a pick-up, then a move.
void BM_Click(benchmark::State& state) {
    Form1& form = Window();
    StartGame(form, 3);
    form.RaiseMouseMove(0, 0, OverPeg1, BareY);
    for (auto _ : state) form.RaiseClick();
}
BENCHMARK(BM_Click);

void BM_NewGameCommand(benchmark::State& state) {
    Form1& form = Window();
    StartGame(form, 3);
    for (auto _ : state) form.play1.RaiseClick();  // a game in progress: asked, and OK
}
BENCHMARK(BM_NewGameCommand);

void BM_HeightCommand(benchmark::State& state) {
    Form1& form = Window();
    StartGame(form, 3);
    bool flip = false;
    for (auto _ : state) form.tinggi((flip = !flip) ? 5 : 3).RaiseClick();  // asked, and Yes
}
BENCHMARK(BM_HeightCommand);

void BM_SoundCommand(benchmark::State& state) {
    Form1& form = Window();
    bool flip = false;
    for (auto _ : state) form.suara((flip = !flip) ? 2 : 1).RaiseClick();
    form.suara(1).RaiseClick();
}
BENCHMARK(BM_SoundCommand);

void BM_AboutCommand(benchmark::State& state) {
    Form1& form = Window();
    for (auto _ : state) form.about1.RaiseClick();
    frmAbout.Unload();
}
BENCHMARK(BM_AboutCommand);

void BM_ExitCommandAnsweredNo(benchmark::State& state) {
    Form1& form = Window();
    for (auto _ : state) form.xit1.RaiseClick();
}
BENCHMARK(BM_ExitCommandAnsweredNo);

void BM_SolveCommand(benchmark::State& state) {
    Form1& form = Window();
    Form1Probe::TowerHeight(form) = TallestTower;
    for (auto _ : state) form.solve1.RaiseClick();
    StartGame(form, 3);
}
BENCHMARK(BM_SolveCommand);

// With the sound on, each step's sound request also lets the waiting repaints run; with it
// off, the step is the handler's own work alone and the event loop paints afterwards.
void ReplaySteps(benchmark::State& state, bool sound) {
    Form1& form = Window();
    form.suara(sound ? 1 : 2).RaiseClick();
    Form1Probe::TowerHeight(form) = TallestTower;
    form.solve1.RaiseClick();
    for (auto _ : state) {
        form.Timer1.RaiseTimer();
        if (!form.Timer1.Enabled()) {
            state.PauseTiming();
            form.solve1.RaiseClick();
            state.ResumeTiming();
        }
    }
    form.suara(1).RaiseClick();
    StartGame(form, 3);
}
void BM_ReplayStep(benchmark::State& state) { ReplaySteps(state, true); }
void BM_ReplayStepSoundOff(benchmark::State& state) { ReplaySteps(state, false); }
BENCHMARK(BM_ReplayStep);
BENCHMARK(BM_ReplayStepSoundOff);

void BM_BuildMoveListNineDiscs(benchmark::State& state) {
    Form1& form = Window();
    for (auto _ : state) {
        Form1Probe::BuildMoveList(form);
        benchmark::DoNotOptimize(form.cacah);
    }
}
BENCHMARK(BM_BuildMoveListNineDiscs);

// A height-9 replay on the real 500 ms timer: the mean time from one step's start to the next.
void BM_ReplayPaceOnTheRealTimer(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Form1& form = Window();
    for (auto _ : state) {
        std::vector<Clock::time_point> starts;
        const auto step = form.Timer1.OnTimer;
        form.Timer1.OnTimer = [&] {
            starts.push_back(Clock::now());
            step();
        };
        Form1Probe::TowerHeight(form) = TallestTower;
        form.solve1.RaiseClick();
        while (static_cast<int>(starts.size()) < PaceTicks) rt::DoEvents();
        form.Timer1.OnTimer = step;
        StartGame(form, 3);
        const std::chrono::duration<double, std::milli> span = starts.back() - starts.front();
        state.counters["mean_period_ms"] = span.count() / (PaceTicks - 1);
    }
}
BENCHMARK(BM_ReplayPaceOnTheRealTimer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    rt::testing::StartTestApplication(argc, argv);
    Quiet();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
