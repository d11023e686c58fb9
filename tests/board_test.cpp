// The main window at start, a new game, and closing the window.
#include "tests/form1_probe.h"

namespace {

// The board that a new game of height h sets up, as the model and the images show it.
void ExpectFreshBoard(Form1& form, Form1Probe& probe, int h) {
    // Slots run from 1 to 27, nine to a peg and top to bottom, so a new tower fills the last h of
    // slots 1 to 9 with disc 1 on top. With h = 3, slots 7, 8 and 9 must hold discs 1, 2 and 3,
    // since 7 - (9 - 3) = 1 and so on, and the other 24 slots must be empty.
    for (int s = 1; s <= 27; ++s) {
        const int disc = (s <= 9 && s > 9 - h) ? s - (9 - h) : 0;
        EXPECT_EQ(probe.SlotDisc(s), disc) << "slot " << s;
        if (disc == 0)
            EXPECT_TRUE(form.Pic(s).GetPicture().IsEmpty()) << "slot " << s;
        else
            EXPECT_TRUE(SamePicture(form.Pic(s).GetPicture(), form.pictemp1(disc).GetPicture())) << "slot " << s;
    }
    // A peg's top is kept as a slot number, with 0 for an empty peg. Height 3 gives slot 7, and
    // height 9 gives slot 1, the highest one.
    EXPECT_EQ(probe.PegTop(1), 10 - h);
    EXPECT_EQ(probe.PegTop(2), 0);
    EXPECT_EQ(probe.PegTop(3), 0);
    EXPECT_EQ(probe.MinMoves(), (1 << h) - 1);
    EXPECT_EQ(probe.MoveCount(), 0u);
    // A new game writes its numbers with a leading space and no padding, " 3" where the stored
    // label reads "03", so these captions also show that the labels were rewritten.
    EXPECT_EQ(form.tinggilbl.Caption(), std::string(1, ' ') + std::to_string(h));
    EXPECT_EQ(form.apdollbl.Caption(), std::string(1, ' ') + std::to_string((1 << h) - 1));
    EXPECT_EQ(form.langkahlbl.Caption(), " 0");
    EXPECT_EQ(probe.CurrentPeg(), 1);
    EXPECT_EQ(probe.HeldDisc(), 0);
    EXPECT_TRUE(form.kursorpic.GetPicture().IsEmpty());
    EXPECT_EQ(form.kursorpic.Left(), 30);
    EXPECT_EQ(form.Panahpic.Left(), 1200);
    EXPECT_FALSE(form.GamesSelesai);
}

// What is drawn and what is set differ before the first game: nine discs are on show, while the
// height is 3 and the labels fit a tower of three. GamesSelesai is true although nothing was
// played, because it also stands for "no game in progress".
TEST_F(Form1Test, OpeningScreenShowsTheStoredTowerAndTakesNoMoves) {
    for (int s = 1; s <= 9; ++s) {
        EXPECT_FALSE(form.pictemp1(s).GetPicture().IsEmpty());
        EXPECT_TRUE(SamePicture(form.Pic(s).GetPicture(), form.pictemp1(s).GetPicture())) << "slot " << s;
    }
    for (int s = 10; s <= 27; ++s) EXPECT_TRUE(form.Pic(s).GetPicture().IsEmpty()) << "slot " << s;
    EXPECT_EQ(form.tinggilbl.Caption(), "03");
    EXPECT_EQ(form.apdollbl.Caption(), "07");
    EXPECT_EQ(form.langkahlbl.Caption(), "00");
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(form.tinggi(n).Checked(), n == 3) << "height " << n;
    EXPECT_TRUE(form.suara(1).Checked());
    EXPECT_FALSE(form.suara(2).Checked());
    EXPECT_TRUE(form.Sound);
    EXPECT_TRUE(form.GamesSelesai);
    EXPECT_FALSE(form.Solving);
    EXPECT_EQ(probe.TowerHeight(), 3);
    EXPECT_FALSE(form.Timer1.Enabled());
    EXPECT_EQ(form.Timer1.Interval(), 500);
    EXPECT_EQ(form.cacah, 0);

    // Moves and clicks anywhere over the board change nothing.
    form.RaiseMouseMove(0, 0, 7000, 1800);
    // Slot 20 belongs to peg 3, so if moves were heeded now, this one would carry the cursor and
    // the arrow away from peg 1.
    form.Pic(20).RaiseMouseMove(0, 0, 10, 10);
    form.RaiseClick();
    form.Pic(1).RaiseClick();
    form.kursorpic.RaiseClick();
    EXPECT_EQ(form.kursorpic.Left(), 30);
    EXPECT_EQ(form.kursorpic.Top(), 1320);
    EXPECT_TRUE(form.kursorpic.GetPicture().IsEmpty());
    EXPECT_EQ(form.Panahpic.Left(), 1200);
    EXPECT_EQ(form.Panahpic.Top(), 240);
    EXPECT_FALSE(form.Panahpic.GetPicture().IsEmpty());
    EXPECT_TRUE(SamePicture(form.Pic(1).GetPicture(), form.pictemp1(1).GetPicture()));
    EXPECT_EQ(probe.HeldDisc(), 0);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(rt::testing::MsgBoxCalls().empty());
}

TEST_F(Form1Test, SlotImagesStandInTheirPegsColumnsOneRowApart) {
    struct Case {
        int slot;
        double left, top;
    };
    // The cases are the first and last slot of each column and one in between. Slot 14 is the
    // fifth row of peg 2: left 30 + 3060 = 3090, top 2160 + 4 * 360 = 3600.
    for (const Case& c : {Case{1, 30, 2160}, Case{9, 30, 5040}, Case{10, 3090, 2160}, Case{14, 3090, 3600},
                          Case{18, 3090, 5040}, Case{19, 6150, 2160}, Case{27, 6150, 5040}}) {
        EXPECT_EQ(form.Pic(c.slot).Left(), c.left) << "slot " << c.slot;
        EXPECT_EQ(form.Pic(c.slot).Top(), c.top) << "slot " << c.slot;
        EXPECT_EQ(form.Pic(c.slot).Width(), 2985);
        EXPECT_EQ(form.Pic(c.slot).Height(), 285);
    }
}

TEST_F(Form1Test, NewGameBuildsTheTowerOfTheChosenHeight) {
    // The lowest, the opening and the highest height. Each click changes the height, so without
    // the reset of GamesSelesai at the loop's end the second click would ask a question and the
    // last check would fail.
    for (int h : {1, 3, 9}) {
        form.tinggi(h).RaiseClick();  // no game in progress: no question
        SCOPED_TRACE("height " + std::to_string(h));
        ExpectFreshBoard(form, probe, h);
        form.GamesSelesai = true;  // back to no game in progress for the next height
    }
    EXPECT_TRUE(rt::testing::MsgBoxCalls().empty());
}

TEST_F(Form1Test, NewGameDropsTheHeldDiscAndGivesTheSameBoardTwiceInARow) {
    form.play1.RaiseClick();
    // Taking disc 1 away leaves disc 2 on top of peg 1, ready for the pick-up below.
    probe.Move(1, 3);
    form.RaiseMouseMove(0, 0, 4000, 1800);  // pointer over peg 2
    probe.PickOrPlace();                    // peg 2 is empty: nothing
    probe.CurrentPeg() = 1;
    probe.PickOrPlace();  // disc 2 in hand
    ASSERT_EQ(probe.HeldDisc(), 2);
    probe.CurrentPeg() = 3;  // the pointer over peg 3

    // Called directly, with no menu question in between. The moved disc, the disc in hand and the
    // pointer at peg 3 must all be gone afterwards.
    probe.NewGame();
    ExpectFreshBoard(form, probe, 3);
    probe.NewGame();
    ExpectFreshBoard(form, probe, 3);
    // Peg 2's positions lie one column, 3060, to the right of peg 1's 30 and 1200. Checking them
    // after the second game catches a setup that adds to its tables instead of setting them.
    EXPECT_EQ(probe.HeldLeft(2), 3090);
    EXPECT_EQ(probe.ArrowLeft(2), 4260);
}

TEST_F(Form1Test, NewGameClosesTheVictoryWindowAndLeavesTheRestAlone) {
    form.tinggi(1).RaiseClick();
    // With a single disc this one move completes the tower and opens the victory window.
    probe.Move(1, 3);
    ASSERT_TRUE(Form2.IsLoaded());
    form.about1.RaiseClick();
    form.suara(2).RaiseClick();

    probe.NewGame();
    ExpectFreshBoard(form, probe, 1);
    EXPECT_FALSE(Form2.IsLoaded());
    EXPECT_TRUE(frmAbout.IsLoaded());
    EXPECT_FALSE(form.Sound);
    EXPECT_TRUE(form.suara(2).Checked());
    EXPECT_TRUE(form.tinggi(1).Checked());
}

TEST_F(Form1Test, ClosingTheWindowClosesThePictureWindowsAndEndsTheProgram) {
    struct Case {
        bool victory, about;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::string("victory ") + (c.victory ? "open" : "closed") + ", about " +
                     (c.about ? "open" : "closed"));
        form.Show();  // loaded afresh after the last case's close
        if (c.victory) Form2.Show();
        if (c.about) frmAbout.Show();
        form.RequestClose();
        EXPECT_FALSE(form.IsLoaded());
        EXPECT_FALSE(Form2.IsLoaded());
        EXPECT_FALSE(frmAbout.IsLoaded());
        EXPECT_TRUE(rt::testing::ProgramEnded());
        EXPECT_TRUE(rt::testing::MsgBoxCalls().empty());
        // Clears the ended-program mark, which would otherwise satisfy the next case's check
        // before its window had closed.
        rt::testing::Reset();
    }
}

TEST_F(Form1Test, ACloseDuringAMoveStopsTheMoveWhereItStands) {
    form.tinggi(1).RaiseClick();
    probe.PickOrPlace();
    probe.CurrentPeg() = 3;
    // Posted, not called, so that it waits until the click handler lets waiting work run in the
    // middle of the move.
    rt::testing::Post([this] { form.RequestClose(); });
    form.RaiseClick();  // the put-down that would finish the tower; the close runs at its sound

    EXPECT_TRUE(rt::testing::ProgramEnded());
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(form.GamesSelesai);  // the finish test never ran
    EXPECT_FALSE(Form2.IsLoaded());
    // Sound 1 belongs to the pick-up and 2 to the put-down; nothing may play after the close.
    EXPECT_EQ(sounds, (std::vector<int>{1, 2}));
}

TEST_F(Form1Test, ACloseDuringAReplayEndsItWithNoFurtherMove) {
    form.solve1.RaiseClick();
    form.Timer1.RaiseTimer();
    rt::testing::Post([this] { form.RequestClose(); });
    form.Timer1.RaiseTimer();  // the put-down's sound lets the close in

    EXPECT_TRUE(rt::testing::ProgramEnded());
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(form.Timer1.Enabled());
    // A replayed move takes two ticks, a pick-up and a put-down, so the two ticks here leave one
    // move counted.
    EXPECT_EQ(probe.MoveCount(), 1u);
}

}  // namespace
