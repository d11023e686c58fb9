// The game, height, sound, About and exit commands in every state, with every answer.
#include "tests/form1_probe.h"

namespace {

// CaseName uses the values of State and Command as indexes into its name arrays, so a value added
// or moved here needs the same change there.
enum class State { NoGame, GameInProgress, TowerFinished, ReplayRunning };
enum class Command { Play, CurrentHeight, OtherHeight, SoundOn, SoundOff, About, Exit };
enum class Question { None, NewGame, Height, Exit };
// Ended expects the same board and switches as Unchanged; the two are told apart only by whether
// the program has ended.
enum class Outcome { Unchanged, NewGame, NewGameOfOtherHeight, SoundSwitchedOff, AboutShown, Ended };

// This must equal the height a fresh window opens with, because Reach never sets it: the
// CurrentHeight command counts as "current" only while the two agree. OtherHeight just has to
// differ from it.
constexpr int StartHeight = 3;
constexpr int OtherHeight = 5;

struct Case {
    State state;
    Command command;
    int16_t answer;  // 0: no question may be asked
    Question question;
    Outcome outcome;
};

// What the commands may change, and what must stay.
struct Snapshot {
    // Slots, pegs, heights and sound items are numbered from 1, so each array has an unused
    // element 0 that stays at its zero value in both snapshots being compared.
    std::array<int16_t, 28> slots{};
    std::array<int16_t, 4> tops{};
    int16_t held = 0, height = 0, phase = 0, cacah = 0;
    uint64_t moves = 0;
    bool games = false, solving = false, timer = false, sound = false;
    std::array<bool, 10> heightChecks{};
    std::array<bool, 3> soundChecks{};
    bool victory = false, about = false;
    // Comparing every member makes an unexpected side effect fail the test as surely as a missing
    // effect. A new member has to be filled in Take, and set in NewGameOf if a new game changes
    // it.
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(Form1& form, Form1Probe& probe) {
    Snapshot s;
    for (int i = 1; i <= 27; ++i) s.slots[i] = probe.SlotDisc(i);
    for (int p = 1; p <= 3; ++p) s.tops[p] = probe.PegTop(p);
    s.held = probe.HeldDisc();
    s.height = probe.TowerHeight();
    s.phase = probe.ReplayPhase();
    s.cacah = form.cacah;
    s.moves = probe.MoveCount();
    s.games = form.GamesSelesai;
    s.solving = form.Solving;
    s.timer = form.Timer1.Enabled();
    s.sound = form.Sound;
    for (int n = 1; n <= 9; ++n) s.heightChecks[n] = form.tinggi(n).Checked();
    for (int k = 1; k <= 2; ++k) s.soundChecks[k] = form.suara(k).Checked();
    s.victory = Form2.IsLoaded();
    s.about = frmAbout.IsLoaded();
    return s;
}

class CommandTest : public Form1Test, public ::testing::WithParamInterface<Case> {
protected:
    // Expects the freshly shown window of the fixture and drives it by menu clicks, timer ticks
    // and probe moves. None of these steps may raise a question, since ExpectAsked counts every
    // message box of the test, including those from here.
    void Reach(State state) {
        switch (state) {
        case State::NoGame:
            break;
        case State::GameInProgress:  // one move made and disc 2 in hand
            form.play1.RaiseClick();
            probe.Move(1, 2);
            probe.CurrentPeg() = 1;
            probe.PickOrPlace();
            break;
        case State::TowerFinished:
            form.play1.RaiseClick();
            // The seven moves that solve height 3 (2^3 - 1 = 7): discs 1, 2, 1, 3, 1, 2, 1 in
            // turn, ending on peg 3. The last one finishes the game and opens the victory window.
            // Only the first pair needs its type spelled out.
            for (auto [from, to] : {std::pair{1, 3}, {1, 2}, {3, 2}, {1, 3}, {2, 1}, {2, 3}, {1, 3}})
                probe.Move(static_cast<int16_t>(from), static_cast<int16_t>(to));
            break;
        case State::ReplayRunning:  // a pick-up, a put-down and a pick-up played
            form.solve1.RaiseClick();
            // Stopping after an odd number of ticks leaves the replay in the middle of its second
            // move, with a disc in hand, so a command that wrongly disturbs it shows up in the
            // snapshot.
            for (int tick = 0; tick < 3; ++tick) form.Timer1.RaiseTimer();
            break;
        }
        // The moves above make sounds of their own; dropping them leaves only what the tested
        // command plays.
        sounds.clear();
    }

    void Run(Command command) {
        switch (command) {
        case Command::Play: form.play1.RaiseClick(); break;
        case Command::CurrentHeight: form.tinggi(StartHeight).RaiseClick(); break;
        case Command::OtherHeight: form.tinggi(OtherHeight).RaiseClick(); break;
        case Command::SoundOn: form.suara(1).RaiseClick(); break;
        case Command::SoundOff: form.suara(2).RaiseClick(); break;
        case Command::About: form.about1.RaiseClick(); break;
        case Command::Exit: form.xit1.RaiseClick(); break;
        }
    }
};

void ExpectAsked(Question question) {
    const auto& calls = rt::testing::MsgBoxCalls();
    if (question == Question::None) {
        EXPECT_TRUE(calls.empty());
        return;
    }
    // Guards the call to front below. A failed ASSERT leaves only this function, so the caller
    // still goes on to compare the snapshots.
    ASSERT_EQ(calls.size(), 1u);
    const auto& call = calls.front();
    switch (question) {
    case Question::NewGame:
        EXPECT_EQ(call.Prompt, "Busyett, mo ngulang nih om ??");
        // This question offers OK and Cancel while the other two offer Yes and No, so the answers
        // in the case table must be chosen to match the question.
        EXPECT_EQ(call.Buttons, rt::vbOKCancel);
        EXPECT_EQ(call.Title, "Ngulang..Siape takutt !!");
        break;
    case Question::Height:
        EXPECT_EQ(call.Prompt, "Hey Brur, mau diulang gamenye ??");
        EXPECT_EQ(call.Buttons, rt::vbYesNo);
        EXPECT_EQ(call.Title, "Upps belon selesai euy...");
        break;
    case Question::Exit:
        EXPECT_EQ(call.Prompt, "Beh, bener nih mau mutusin hubungan kita ??");
        EXPECT_EQ(call.Buttons, rt::vbYesNo);
        EXPECT_EQ(call.Title, "Terus terang aja deh lo !!");
        break;
    case Question::None:
        break;
    }
}

// A fresh board of height h for the player, any replay stopped.
Snapshot NewGameOf(Snapshot before, int h) {
    // Starting from a copy keeps whatever a new game must not touch: the sound switch and its
    // marks, the About window, and also cacah and the replay phase, even when a replay was cut
    // short.
    Snapshot s = before;
    s.slots.fill(0);
    // For height 5, disc 1 lands in slot 9 - 5 + 1 = 5 and disc 5 in slot 9, which agrees with the
    // peg top of 10 - 5 = 5 set next.
    for (int d = 1; d <= h; ++d) s.slots[9 - h + d] = static_cast<int16_t>(d);
    s.tops = {0, static_cast<int16_t>(10 - h), 0, 0};
    s.held = 0;
    s.height = static_cast<int16_t>(h);
    s.moves = 0;
    s.games = false;
    s.solving = false;
    s.timer = false;
    s.heightChecks.fill(false);
    s.heightChecks[h] = true;
    s.victory = false;
    return s;
}

TEST_P(CommandTest, DoesWhatItsStateAndAnswerCallFor) {
    const Case& c = GetParam();
    Reach(c.state);
    // Taken once the state is reached and before the command runs, so that any difference found
    // later is the command's doing.
    const Snapshot before = Take(form, probe);
    // Rows without a question install the answer 0, which matches no button; ExpectAsked then
    // fails them if a box was shown after all.
    Answer(c.answer);

    Run(c.command);

    ExpectAsked(c.question);
    Snapshot expected = before;
    switch (c.outcome) {
    case Outcome::Unchanged:
    case Outcome::Ended:
        break;
    case Outcome::NewGame: expected = NewGameOf(before, StartHeight); break;
    case Outcome::NewGameOfOtherHeight: expected = NewGameOf(before, OtherHeight); break;
    case Outcome::SoundSwitchedOff:
        expected.sound = false;
        // Element 0 is unused; the mark leaves item 1 and goes to item 2.
        expected.soundChecks = {false, false, true};
        break;
    case Outcome::AboutShown: expected.about = true; break;
    }
    EXPECT_EQ(Take(form, probe), expected);
    EXPECT_EQ(rt::testing::ProgramEnded(), c.outcome == Outcome::Ended);
    // About is the only command here with a sound, number 4. A new game, a refused command and the
    // switch itself are silent.
    EXPECT_EQ(sounds, c.outcome == Outcome::AboutShown ? std::vector<int>{4} : std::vector<int>{});
    if (c.outcome == Outcome::AboutShown) {
        EXPECT_TRUE(frmAbout.IsVisible());
    }

    // The menus' marks follow the height and the switch, one of each.
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(form.tinggi(n).Checked(), n == probe.TowerHeight()) << "height " << n;
    EXPECT_EQ(form.suara(1).Checked(), form.Sound);
    EXPECT_EQ(form.suara(2).Checked(), !form.Sound);
}

using S = State;
using C = Command;
using Q = Question;
using O = Outcome;
// The answer column's "no question" value, a plain number and not the same thing as Q::None in the
// column after it.
constexpr int16_t None = 0;

// The rows common to every state: the sound switch, About, and the exit question.
std::vector<Case> AlwaysTheSame(State s) {
    // Exit asks even when no game is in progress, and a No leaves a running replay or a half-made
    // move as it was.
    return {
        {s, C::SoundOn, None, Q::None, O::Unchanged},
        {s, C::SoundOff, None, Q::None, O::SoundSwitchedOff},
        {s, C::About, None, Q::None, O::AboutShown},
        {s, C::Exit, rt::vbYes, Q::Exit, O::Ended},
        {s, C::Exit, rt::vbNo, Q::Exit, O::Unchanged},
    };
}

// Fourteen rows of their own plus five shared rows for each of the four states make 34 cases. Only
// a game in progress protects itself with a question: a running replay gives way to Play at once
// but ignores the height items, and the current height does nothing during a game.
std::vector<Case> AllCases() {
    std::vector<Case> cases = {
        {S::NoGame, C::Play, None, Q::None, O::NewGame},
        {S::NoGame, C::CurrentHeight, None, Q::None, O::NewGame},
        {S::NoGame, C::OtherHeight, None, Q::None, O::NewGameOfOtherHeight},

        {S::GameInProgress, C::Play, rt::vbOK, Q::NewGame, O::NewGame},
        {S::GameInProgress, C::Play, rt::vbCancel, Q::NewGame, O::Unchanged},
        {S::GameInProgress, C::CurrentHeight, None, Q::None, O::Unchanged},
        {S::GameInProgress, C::OtherHeight, rt::vbYes, Q::Height, O::NewGameOfOtherHeight},
        {S::GameInProgress, C::OtherHeight, rt::vbNo, Q::Height, O::Unchanged},

        {S::TowerFinished, C::Play, None, Q::None, O::NewGame},
        {S::TowerFinished, C::CurrentHeight, None, Q::None, O::NewGame},
        {S::TowerFinished, C::OtherHeight, None, Q::None, O::NewGameOfOtherHeight},

        {S::ReplayRunning, C::Play, None, Q::None, O::NewGame},
        {S::ReplayRunning, C::CurrentHeight, None, Q::None, O::Unchanged},
        {S::ReplayRunning, C::OtherHeight, None, Q::None, O::Unchanged},
    };
    for (State s : {S::NoGame, S::GameInProgress, S::TowerFinished, S::ReplayRunning})
        for (const Case& c : AlwaysTheSame(s)) cases.push_back(c);
    return cases;
}

// Test names have to be unique within the suite. State and command alone are not, since a question
// appears once per answer, so the answer is appended, as in GameInProgress_Play_OK and
// GameInProgress_Play_Cancel.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* const states[] = {"NoGame", "GameInProgress", "TowerFinished", "ReplayRunning"};
    static const char* const commands[] = {"Play", "CurrentHeight", "OtherHeight", "SoundOn", "SoundOff", "About", "Exit"};
    std::string answer;
    switch (info.param.answer) {
    case rt::vbOK: answer = "_OK"; break;
    case rt::vbCancel: answer = "_Cancel"; break;
    case rt::vbYes: answer = "_Yes"; break;
    case rt::vbNo: answer = "_No"; break;
    default: break;
    }
    return std::string(states[static_cast<int>(info.param.state)]) + "_" +
           commands[static_cast<int>(info.param.command)] + answer;
}

INSTANTIATE_TEST_SUITE_P(StateTable, CommandTest, ::testing::ValuesIn(AllCases()), CaseName);

TEST_F(Form1Test, SwitchingTheSoundOffAndOnMovesOneMarkAndSilencesLaterRequests) {
    form.suara(2).RaiseClick();
    // The second click shows that the item sets the switch off and does not toggle it.
    form.suara(2).RaiseClick();
    EXPECT_FALSE(form.Sound);
    EXPECT_FALSE(form.suara(1).Checked());
    EXPECT_TRUE(form.suara(2).Checked());
    form.about1.RaiseClick();
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(frmAbout.IsVisible());

    form.suara(1).RaiseClick();
    EXPECT_TRUE(form.Sound);
    EXPECT_TRUE(form.suara(1).Checked());
    EXPECT_FALSE(form.suara(2).Checked());
}

TEST_F(Form1Test, AboutWhileTheAboutWindowIsOpenPlaysAgainAndKeepsOneWindow) {
    form.about1.RaiseClick();
    form.about1.RaiseClick();
    EXPECT_EQ(sounds, (std::vector<int>{4, 4}));
    EXPECT_TRUE(frmAbout.IsVisible());
}

TEST_F(Form1Test, ACommandWaitingAtTheAboutSoundRunsBeforeTheWindowOpens) {
    // Starts as true so that the test fails if the posted work never runs.
    bool aboutOpenWhenPlayRan = true;
    rt::testing::Post([&] {
        aboutOpenWhenPlayRan = frmAbout.IsLoaded();
        form.play1.RaiseClick();
    });
    form.about1.RaiseClick();
    EXPECT_FALSE(aboutOpenWhenPlayRan);
    // Proof that the waiting Play really started a game; the About window must still open after
    // it.
    EXPECT_FALSE(form.GamesSelesai);
    EXPECT_TRUE(frmAbout.IsVisible());
}

TEST_F(Form1Test, ExitYesEndsWithoutTheUnloadHandler) {
    form.tinggi(1).RaiseClick();
    probe.Move(1, 3);  // the victory window opens
    Answer(rt::vbYes);
    form.xit1.RaiseClick();
    EXPECT_TRUE(rt::testing::ProgramEnded());
    // Closing the window itself takes the picture windows down with it, whereas Exit ends the
    // program directly and leaves them loaded for the fixture's TearDown to unload.
    EXPECT_TRUE(Form2.IsLoaded());  // the unload handler would have closed it
    EXPECT_TRUE(form.IsLoaded());
}

}  // namespace
