// The move list, the solve command, and the replay on the timer's ticks.
#include <bit>
#include <functional>

#include "tests/form1_probe.h"

namespace {

using Row = Form1Probe::Row;

// The window's tower height stays at three unless a test sets it, so a replay here is 7 moves or
// 14 ticks by default.
class SolverTest : public Form1Test {
protected:
    // Builds the list for a tower of h discs from peg 1 to peg 3 and returns copies of its rows.
    // Rows are numbered from 1, and cacah, set to 0 first, holds the number of rows afterwards.
    std::vector<Row> Build(int16_t h) {
        form.cacah = 0;
        probe.BuildMoveList(h, 1, 3, 2);
        std::vector<Row> rows;
        for (int r = 1; r <= form.cacah; ++r) rows.push_back(probe.MoveRow(r));
        return rows;
    }
};

// Each row reads source peg, target peg, disc. Height 3 shows the recursion: rows 1 to 3 bring the
// two smaller discs to peg 2, row 4 moves disc 3, and rows 5 to 7 bring the two back on top of it.
TEST_F(SolverTest, TheListsOfTheThreeLowestTowers) {
    EXPECT_EQ(Build(1), (std::vector<Row>{{1, 3, 1}}));
    EXPECT_EQ(Build(2), (std::vector<Row>{{1, 2, 1}, {1, 3, 2}, {2, 3, 1}}));
    EXPECT_EQ(Build(3), (std::vector<Row>{{1, 3, 1}, {1, 2, 2}, {3, 2, 1}, {1, 3, 3}, {2, 1, 1}, {2, 3, 2}, {1, 3, 1}}));
}

// The disc of row r is one more than the number of trailing zero bits in r. Row 4 is binary 100,
// so it moves disc 3; every odd row moves disc 1.
TEST_F(SolverTest, EachRowMovesTheDiscThatItsNumberNames) {
    for (int16_t h : {2, 5, 9}) {
        SCOPED_TRACE("height " + std::to_string(h));
        const auto rows = Build(h);
        ASSERT_EQ(rows.size(), static_cast<size_t>((1 << h) - 1));
        for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
            const int disc = std::countr_zero(static_cast<unsigned>(r)) + 1;
            EXPECT_EQ(rows[r - 1].MovedDisc, disc) << "row " << r;
            EXPECT_NE(rows[r - 1].SourcePeg, rows[r - 1].TargetPeg) << "row " << r;
        }
        // The parity of the height decides which way disc 1 sets off: to the spare peg 2 for an
        // even tower, straight to peg 3 for an odd one. The last row changes with it, coming from
        // peg 2 or from peg 1.
        const Row last = h % 2 == 0 ? Row{2, 3, 1} : Row{1, 3, 1};
        EXPECT_EQ(rows.front(), (h % 2 == 0 ? Row{1, 2, 1} : Row{1, 3, 1}));
        EXPECT_EQ(rows.back(), last);
    }
    // The tallest tower needs 2^9 - 1 = 511 rows. Its largest disc moves once, in the middle row
    // 256 = 2^8.
    Build(9);
    EXPECT_EQ(form.cacah, 511);
    EXPECT_EQ(probe.MoveRow(256), (Row{1, 3, 9}));
}

// Height 5 fills rows 1 to 31 and height 2 rewrites only rows 1 to 3. So cacah, not the contents
// of a row, tells where the current list ends.
TEST_F(SolverTest, ALowerBuildLeavesTheRowsOfATallerOneAfterItsOwn) {
    const auto tall = Build(5);
    Build(2);
    EXPECT_EQ(form.cacah, 3);
    EXPECT_EQ(probe.MoveRow(3), (Row{2, 3, 1}));
    for (int r = 4; r <= 31; ++r) EXPECT_EQ(probe.MoveRow(r), tall[r - 1]) << "row " << r;
}

// Heights run one after another in the same window, so from height 2 on each solve starts from a
// finished game with the victory window still open.
TEST_F(SolverTest, TheReplayFinishesEveryHeightInTwoTicksAMove) {
    form.suara(2).RaiseClick();
    for (int16_t h = 1; h <= 9; ++h) {
        SCOPED_TRACE("height " + std::to_string(h));
        probe.TowerHeight() = h;
        form.solve1.RaiseClick();
        ASSERT_TRUE(form.Timer1.Enabled());
        const int moves = (1 << h) - 1;
        int ticks = 0;
        // Stops one tick short of the end, so that the final put-down is checked apart. Height 1
        // has one move and runs one tick here; height 9 runs 1021 of its 1022.
        for (; ticks < 2 * moves - 1; ++ticks) {
            form.Timer1.RaiseTimer();
            ASSERT_TRUE(form.Timer1.Enabled()) << "after tick " << ticks + 1;
            ASSERT_TRUE(form.Solving);
        }
        form.Timer1.RaiseTimer();

        EXPECT_FALSE(form.Timer1.Enabled());
        EXPECT_FALSE(form.Solving);
        EXPECT_TRUE(form.GamesSelesai);
        EXPECT_TRUE(Form2.IsVisible());
        EXPECT_EQ(probe.MoveCount(), static_cast<uint64_t>(moves));
        EXPECT_EQ(probe.MinMoves(), moves);
        EXPECT_EQ(form.cacah, moves);
        EXPECT_EQ(probe.Peg(3).size(), static_cast<size_t>(h));
        EXPECT_EQ(probe.HeldDisc(), 0);
    }
}

TEST_F(SolverTest, EachTickIsOneStepOfTheListWithItsSound) {
    form.solve1.RaiseClick();
    // Two entries a move, source then target: 1 to 3, 1 to 2, 3 to 2 and so on, the seven rows of
    // the height 3 list.
    const int16_t expectedPegs[] = {1, 3, 1, 2, 3, 2, 1, 3, 2, 1, 2, 3, 1, 3};
    for (int tick = 0; tick < 14; ++tick) {
        form.Timer1.RaiseTimer();
        const bool pickUp = tick % 2 == 0;
        EXPECT_EQ(probe.CurrentPeg(), expectedPegs[tick]) << "tick " << tick + 1;
        EXPECT_EQ(form.kursorpic.Left(), probe.HeldLeft(expectedPegs[tick]));
        EXPECT_EQ(form.Panahpic.Left(), probe.ArrowLeft(expectedPegs[tick]));
        // cacah advances at the pick-up and stays through the put-down, giving 1, 1, 2, 2.
        // MoveCount rises only at the put-down, giving 0, 1, 1, 2.
        EXPECT_EQ(form.cacah, tick / 2 + 1);
        EXPECT_EQ(probe.HeldDisc() != 0, pickUp);
        EXPECT_EQ(probe.MoveCount(), static_cast<uint64_t>((tick + 1) / 2));
    }
    // Sound 1 goes with a pick-up and 2 with a put-down; 3 follows the last put-down, when the
    // tower is finished.
    std::vector<int> expected;
    for (int move = 0; move < 7; ++move) expected.insert(expected.end(), {1, 2});
    expected.push_back(3);
    EXPECT_EQ(sounds, expected);
    // The finishing put-down leaves the phase at 2. It does not go back to 1 as after other
    // put-downs, so a new solve has to set it.
    EXPECT_EQ(probe.ReplayPhase(), 2);
}

// The cases share one window, so each also starts from what the case before it left behind.
TEST_F(SolverTest, SolveStartsAFreshReplayFromEveryState) {
    struct Case {
        const char* name;
        std::function<void(Form1&, Form1Probe&)> reach;
    };
    const Case cases[] = {
        {"opening screen", [](Form1&, Form1Probe&) {}},
        {"disc in hand", [](Form1& f, Form1Probe& p) { f.play1.RaiseClick(), p.Move(1, 2), p.CurrentPeg() = 1, p.PickOrPlace(); }},
        {"finished with the victory window open",
         [](Form1& f, Form1Probe&) {
             f.solve1.RaiseClick();
             while (f.Timer1.Enabled()) f.Timer1.RaiseTimer();
             ASSERT_TRUE(Form2.IsVisible());
         }},
        {"mid-replay, a disc in hand",
         [](Form1& f, Form1Probe&) { f.solve1.RaiseClick(), f.Timer1.RaiseTimer(), f.Timer1.RaiseTimer(), f.Timer1.RaiseTimer(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.reach(form, probe);
        // Counted after the state is reached, so a question asked on the way there does not
        // matter: solve itself must ask none, even with a game in progress.
        const size_t questions = rt::testing::MsgBoxCalls().size();
        form.solve1.RaiseClick();

        EXPECT_TRUE(form.Solving);
        EXPECT_TRUE(form.Timer1.Enabled());
        EXPECT_EQ(form.cacah, 0);
        // Phase 1 means that the next tick picks up, phase 2 that it puts down.
        EXPECT_EQ(probe.ReplayPhase(), 1);
        EXPECT_EQ(probe.Peg(1), (std::vector<int16_t>{1, 2, 3}));
        EXPECT_EQ(probe.HeldDisc(), 0);
        EXPECT_EQ(probe.MoveCount(), 0u);
        EXPECT_FALSE(form.GamesSelesai);
        EXPECT_FALSE(Form2.IsLoaded());
        EXPECT_EQ(rt::testing::MsgBoxCalls().size(), questions);

        form.Timer1.RaiseTimer();  // the pick-up of row 1
        EXPECT_EQ(form.cacah, 1);
        EXPECT_EQ(probe.HeldDisc(), 1);
        EXPECT_EQ(probe.CurrentPeg(), 1);

        form.play1.RaiseClick();  // stops it for the next case
    }
}

TEST_F(SolverTest, LetMePlayStopsTheReplayForGood) {
    form.solve1.RaiseClick();
    // Five ticks are two whole moves and the pick-up of row 3, so the replay is stopped with a
    // disc in hand.
    for (int tick = 0; tick < 5; ++tick) form.Timer1.RaiseTimer();
    form.play1.RaiseClick();

    EXPECT_FALSE(form.Solving);
    EXPECT_FALSE(form.Timer1.Enabled());
    EXPECT_FALSE(form.GamesSelesai);  // a fresh game for the player
    EXPECT_TRUE(rt::testing::MsgBoxCalls().empty());
    EXPECT_EQ(form.cacah, 3);              // the list's counter stays where it was
    EXPECT_EQ(probe.ReplayPhase(), 2);     // and so does the phase
    EXPECT_EQ(probe.Peg(1), (std::vector<int16_t>{1, 2, 3}));

    form.RaiseMouseMove(0, 0, 7000, 1800);  // the board is the player's
    EXPECT_EQ(probe.CurrentPeg(), 3);
}

// The timer is off while a step runs: a tick that falls due at the step's sound runs no
// step inside it, and the replay goes on one step a tick.
TEST_F(SolverTest, ATickDuringAStepRunsNoStepInsideIt) {
    form.solve1.RaiseClick();
    for (int tick = 1; tick <= 2; ++tick) {
        SCOPED_TRACE(tick);
        // The posted tick comes due at the sound of the step below. Were it to run a step inside
        // the first tick, the disc would already be down and two sounds recorded; inside the
        // second, cacah would reach 2.
        rt::testing::Post([this] { form.Timer1.RaiseTimer(); });
        form.Timer1.RaiseTimer();
        EXPECT_EQ(form.cacah, 1);
        EXPECT_EQ(probe.ReplayPhase(), tick == 1 ? 2 : 1);
        EXPECT_EQ(probe.HeldDisc(), tick == 1 ? 1 : 0);
        EXPECT_EQ(probe.MoveCount(), static_cast<uint64_t>(tick - 1));
        EXPECT_EQ(sounds.size(), static_cast<size_t>(tick));
        EXPECT_TRUE(form.Timer1.Enabled());
    }
}

// A command waiting at the sound of a replay step, and what the step does after it.
enum class Waiting { LetMePlay, Solve, SoundOff, About, ExitNo };
// The order of the enumerators here and in Waiting must match the name tables in InterruptionName,
// which are indexed by their values.
enum class Step { PickUp, PutDown, LastPutDown };

struct Interruption {
    Waiting command;
    Step step;
};

class InterruptedStepTest : public SolverTest, public ::testing::WithParamInterface<Interruption> {};

// Let Me Play and Solve replace the game under the running step, so the rest of that step must not
// touch the new board. The other commands leave the replay alone, and the step completes as usual.
TEST_P(InterruptedStepTest, EndsAtOnceOnlyWhenTheReplayWasTakenFromIt) {
    const auto [command, step] = GetParam();
    probe.TowerHeight() = 2;
    form.solve1.RaiseClick();
    // Height 2 makes six ticks. After two, the next is the pick-up of row 2; after one, the
    // put-down of row 1; after five, the put-down that finishes the tower.
    const int ticksBefore = step == Step::PickUp ? 2 : step == Step::PutDown ? 1 : 5;
    for (int tick = 0; tick < ticksBefore; ++tick) form.Timer1.RaiseTimer();
    const int16_t phaseBefore = probe.ReplayPhase();
    ASSERT_EQ(phaseBefore, step == Step::PickUp ? 1 : 2);
    const int16_t cacahBefore = form.cacah;

    // The exit command needs a No, so that the program goes on and the step can be seen to
    // complete.
    Answer(rt::vbNo);
    rt::testing::Post([this, command = command] {  // clang 14 captures no structured binding
        switch (command) {
        case Waiting::LetMePlay: form.play1.RaiseClick(); break;
        case Waiting::Solve: form.solve1.RaiseClick(); break;
        case Waiting::SoundOff: form.suara(2).RaiseClick(); break;
        case Waiting::About: form.about1.RaiseClick(); break;
        case Waiting::ExitNo: form.xit1.RaiseClick(); break;
        }
    });
    form.Timer1.RaiseTimer();

    switch (command) {
    case Waiting::LetMePlay:
        EXPECT_FALSE(form.Solving);
        EXPECT_FALSE(form.Timer1.Enabled());
        // An unchanged phase shows that the step gave up before advancing it. No move is counted
        // and no victory window opens, even when the step was the last put-down.
        EXPECT_EQ(probe.ReplayPhase(), phaseBefore);
        EXPECT_FALSE(form.GamesSelesai);
        EXPECT_EQ(probe.Peg(1), (std::vector<int16_t>{1, 2}));
        EXPECT_EQ(probe.MoveCount(), 0u);
        EXPECT_FALSE(Form2.IsLoaded());
        break;
    case Waiting::Solve:
        EXPECT_TRUE(form.Solving);
        EXPECT_TRUE(form.Timer1.Enabled());
        // Solve has set phase 1 and cacah 0. A pick-up that carried on would leave phase 2, and
        // the next tick would put down instead of starting row 1.
        EXPECT_EQ(probe.ReplayPhase(), 1);
        EXPECT_EQ(form.cacah, 0);
        EXPECT_FALSE(Form2.IsLoaded());
        form.Timer1.RaiseTimer();  // the pick-up of row 1 on the fresh board
        EXPECT_EQ(form.cacah, 1);
        EXPECT_EQ(probe.HeldDisc(), 1);
        EXPECT_EQ(probe.Peg(1), (std::vector<int16_t>{2}));
        break;
    case Waiting::SoundOff:
    case Waiting::About:
    case Waiting::ExitNo:
        EXPECT_EQ(probe.ReplayPhase(), step == Step::PutDown ? 1 : 2);
        // Only a pick-up takes a new row: interrupted at row 2, cacah goes from 1 to 2, while a
        // put-down stays on its row.
        EXPECT_EQ(form.cacah, step == Step::PickUp ? cacahBefore + 1 : cacahBefore);
        EXPECT_EQ(form.Solving, step != Step::LastPutDown);
        EXPECT_EQ(form.Timer1.Enabled(), step != Step::LastPutDown);
        EXPECT_EQ(Form2.IsLoaded(), step == Step::LastPutDown);
        break;
    }
}

// Gives names such as Solve_AtPutDown. GoogleTest requires them to be unique and made of letters,
// digits and underscores.
std::string InterruptionName(const ::testing::TestParamInfo<Interruption>& info) {
    static const char* const commands[] = {"LetMePlay", "Solve", "SoundOff", "About", "ExitNo"};
    static const char* const steps[] = {"PickUp", "PutDown", "LastPutDown"};
    return std::string(commands[static_cast<int>(info.param.command)]) + "_At" +
           steps[static_cast<int>(info.param.step)];
}

// Five commands at three steps make 15 cases. A new enumerator has to be added to these lists as
// well to be tested.
std::vector<Interruption> AllInterruptions() {
    std::vector<Interruption> all;
    for (Waiting command : {Waiting::LetMePlay, Waiting::Solve, Waiting::SoundOff, Waiting::About, Waiting::ExitNo})
        for (Step step : {Step::PickUp, Step::PutDown, Step::LastPutDown}) all.push_back({command, step});
    return all;
}

INSTANTIATE_TEST_SUITE_P(CommandsAtTheStepsSound, InterruptedStepTest, ::testing::ValuesIn(AllInterruptions()),
                         InterruptionName);

}  // namespace
