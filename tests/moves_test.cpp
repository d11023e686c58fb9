// Picking up and putting down, the size rule, the move count and the finished tower.
#include <functional>

#include "tests/form1_probe.h"

namespace {

// The tests drive the form through the probe: a peg is chosen by writing CurrentPeg, and
// PickOrPlace then picks up with an empty hand or puts down with a full one. Peg p owns slots 9p -
// 8 to 9p, counted from the top, so the bottom slots are 9, 18 and 27. In the sounds list 1 is a
// pick-up, 2 a put-down and 3 the finish.
class MoveTest : public Form1Test {
protected:
    void StartGame(int h) {
        // The height goes in first, because NewGame lays out its tower from it. Height 3 puts
        // discs 1, 2 and 3 in slots 7, 8 and 9.
        probe.TowerHeight() = static_cast<int16_t>(h);
        probe.NewGame();
        // Drops whatever was recorded up to here, so a test can compare the whole list with the
        // sounds of its own moves.
        sounds.clear();
    }
    // Plays rows 1 to 2^h - 1 of a list built from peg 1 to target; afterMove, when given,
    // looks at the board after each row but the last.
    void PlayTower(int h, int16_t target, int16_t spare, const std::function<void(int row)>& afterMove = {}) {
        // The row counter goes back to 0 before each build, since the loop below reads the list
        // from row 1.
        form.cacah = 0;
        probe.BuildMoveList(static_cast<int16_t>(h), 1, target, spare);
        // The least number of moves for h discs: 7 for height 3, 511 for height 9.
        const int last = (1 << h) - 1;
        for (int r = 1; r <= last; ++r) {
            probe.Move(probe.MoveRow(r).SourcePeg, probe.MoveRow(r).TargetPeg);
            // The last row is left out because it may finish the game, which is the very state a
            // callback checks has not come yet.
            if (afterMove && r < last) afterMove(r);
        }
    }
    // Compares the image with the form's own picture of that disc in pictemp1, so no picture has
    // to be stored in the tests.
    bool ShowsDisc(const rt::Image& image, int disc) {
        return SamePicture(image.GetPicture(), form.pictemp1(disc).GetPicture());
    }
};

TEST_F(MoveTest, PickUpLiftsTheTopDiscIntoTheHand) {
    StartGame(3);
    probe.PickOrPlace();
    EXPECT_EQ(probe.HeldDisc(), 1);
    // Slot 7 held disc 1 and is now empty, so the peg's top moves down one slot to 8, where disc 2
    // lies.
    EXPECT_EQ(probe.SlotDisc(7), 0);
    EXPECT_TRUE(form.Pic(7).GetPicture().IsEmpty());
    EXPECT_TRUE(ShowsDisc(form.kursorpic, 1));
    EXPECT_EQ(probe.PegTop(1), 8);
    // A move is counted when the disc is put down, so a pick-up alone leaves the count at 0.
    EXPECT_EQ(probe.MoveCount(), 0u);
    EXPECT_EQ(sounds, std::vector<int>{1});
}

TEST_F(MoveTest, ThePegsTopBecomesZeroWhenItsLastDiscLeaves) {
    StartGame(1);
    probe.PickOrPlace();
    // With height 1 the disc lay in slot 9, the bottom one. There is no slot below to become the
    // top, and 0 marks the empty peg.
    EXPECT_EQ(probe.PegTop(1), 0);
    probe.CurrentPeg() = 2;
    probe.PickOrPlace();  // onto the empty middle peg: its bottom slot
    EXPECT_EQ(probe.PegTop(2), 18);
    probe.PickOrPlace();
    EXPECT_EQ(probe.PegTop(2), 0);
}

TEST_F(MoveTest, PutDownGoesOnAnEmptyPegOrALargerDiscAndCounts) {
    struct Case {
        const char* name;
        int16_t from, to;
        int slot;  // where the disc lands
    };
    // Each case starts a new game, so the count is 1 every time. In the last case disc 1 returns
    // to slot 7, on top of disc 2 in slot 8, and that still counts as a move.
    for (const Case& c : {Case{"on the empty middle peg", 1, 2, 18}, Case{"on the empty right peg", 1, 3, 27},
                          Case{"straight back where it came from", 1, 1, 7}}) {
        SCOPED_TRACE(c.name);
        StartGame(3);
        probe.Move(c.from, c.to);
        EXPECT_EQ(probe.SlotDisc(c.slot), 1);
        EXPECT_EQ(probe.PegTop(c.to), c.slot);
        EXPECT_TRUE(ShowsDisc(form.Pic(c.slot), 1));
        EXPECT_EQ(probe.HeldDisc(), 0);
        EXPECT_TRUE(form.kursorpic.GetPicture().IsEmpty());
        EXPECT_EQ(probe.MoveCount(), 1u);
        EXPECT_EQ(form.langkahlbl.Caption(), " 1");
        EXPECT_EQ(sounds, (std::vector<int>{1, 2}));
    }
}

TEST_F(MoveTest, ALargerDiscOnASmallerOneIsRefusedSilently) {
    StartGame(3);
    probe.Move(1, 3);         // disc 1 on peg 3
    probe.CurrentPeg() = 1;
    probe.PickOrPlace();      // disc 2 in hand
    // Forgets the sounds of the set-up moves, so that an empty list below means the refused
    // put-down asked for none.
    sounds.clear();
    probe.CurrentPeg() = 3;
    probe.PickOrPlace();

    // A refusal changes nothing: disc 2 stays in the hand, and slot 26, where it would have landed
    // above disc 1 in slot 27, stays empty in both the model and the window.
    EXPECT_EQ(probe.HeldDisc(), 2);
    EXPECT_TRUE(ShowsDisc(form.kursorpic, 2));
    EXPECT_EQ(probe.PegTop(3), 27);
    EXPECT_EQ(probe.SlotDisc(26), 0);
    EXPECT_TRUE(form.Pic(26).GetPicture().IsEmpty());
    EXPECT_EQ(probe.MoveCount(), 1u);
    EXPECT_EQ(form.langkahlbl.Caption(), " 1");
    EXPECT_TRUE(sounds.empty());

    probe.CurrentPeg() = 2;  // another peg takes it
    probe.PickOrPlace();
    EXPECT_EQ(probe.SlotDisc(18), 2);
}

TEST_F(MoveTest, AnEmptyHandOnAnEmptyPegDoesNothing) {
    StartGame(3);
    probe.CurrentPeg() = 2;
    probe.PickOrPlace();
    EXPECT_EQ(probe.HeldDisc(), 0);
    EXPECT_TRUE(form.kursorpic.GetPicture().IsEmpty());
    EXPECT_EQ(probe.PegTop(2), 0);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(MoveTest, TheTowerOnTheRightPegFinishesTheGameWithItsLastMove) {
    // Height 1 is the edge case: its single row is also the last, so the callback never runs.
    // Height 9 fills a peg completely.
    for (int h : {1, 2, 3, 9}) {
        SCOPED_TRACE("height " + std::to_string(h));
        StartGame(h);
        // The last move sets disc 1 on the others: until then the game goes on.
        PlayTower(h, 3, 2, [this](int row) {
            // A failed ASSERT returns from the lambda alone, so the remaining rows are still
            // played.
            ASSERT_FALSE(form.GamesSelesai) << "after move " << row;
            ASSERT_FALSE(Form2.IsLoaded()) << "after move " << row;
        });
        EXPECT_TRUE(form.GamesSelesai);
        EXPECT_TRUE(Form2.IsVisible());
        EXPECT_EQ(probe.MoveCount(), static_cast<uint64_t>((1 << h) - 1));
        // Guards the index below: with fewer than two sounds, size() - 2 would wrap round to a
        // huge number.
        ASSERT_GE(sounds.size(), 2u);
        EXPECT_EQ(sounds[sounds.size() - 2], 2);
        EXPECT_EQ(sounds.back(), 3);
        EXPECT_EQ(probe.Peg(3).size(), static_cast<size_t>(h));
    }
}

TEST_F(MoveTest, ATowerOnTheMiddlePegFinishesNothingUntilItMovesOn) {
    StartGame(3);
    // The whole tower is now on peg 2 after 7 moves, yet the game goes on, because the finish is
    // tied to peg 3.
    PlayTower(3, 2, 3);
    EXPECT_EQ(probe.Peg(2), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_FALSE(form.GamesSelesai);
    EXPECT_FALSE(Form2.IsLoaded());

    // On to peg 3, with more moves than the least: an ordinary finish.
    for (auto [from, to] : {std::pair{2, 3}, {2, 1}, {3, 1}, {2, 3}, {1, 2}, {1, 3}, {2, 3}})
        probe.Move(static_cast<int16_t>(from), static_cast<int16_t>(to));
    EXPECT_TRUE(form.GamesSelesai);
    // The 7 moves to the middle peg and the 7 listed above, all in one game.
    EXPECT_EQ(probe.MoveCount(), 14u);
    EXPECT_EQ(form.langkahlbl.Caption(), " 14");
}

TEST_F(MoveTest, WithTheSoundOffTheFinishStillOpensTheVictoryWindow) {
    // The second sound item switches the sound off, so no request reaches the recorder, not even
    // the one for the finish.
    form.suara(2).RaiseClick();
    StartGame(1);
    probe.Move(1, 3);
    EXPECT_TRUE(form.GamesSelesai);
    EXPECT_TRUE(Form2.IsVisible());
    EXPECT_TRUE(sounds.empty());
}

TEST_F(MoveTest, EachSoundIsAskedForOnceItsMoveIsWritten) {
    struct Seen {
        int sound;
        int16_t held;
        uint64_t moves;
        std::string label;
        bool games, victory;
    };
    // One snapshot of the game for each sound request, taken while the form is still inside the
    // move.
    std::vector<Seen> seen;
    // Replaces the recording player for this test. Reading the form from within the request shows
    // which values were written before it and which come later.
    rt::testing::SetSoundPlayer([&](std::span<const uint8_t> image, uint32_t) {
        seen.push_back({SoundNumber(image), probe.HeldDisc(), probe.MoveCount(), form.langkahlbl.Caption(),
                        form.GamesSelesai, Form2.IsLoaded()});
        return true;
    });
    StartGame(1);
    probe.Move(1, 3);

    // An ASSERT, because the lines below index three entries.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].sound, 1);
    EXPECT_EQ(seen[0].held, 1);
    EXPECT_EQ(seen[1].sound, 2);
    EXPECT_EQ(seen[1].held, 0);
    EXPECT_EQ(seen[1].moves, 1u);
    EXPECT_EQ(seen[1].label, " 1");
    EXPECT_FALSE(seen[1].games);  // the finish test comes after the put-down's sound
    // By the finish sound the game is already marked as finished, while the victory window is
    // loaded only after the request returns.
    EXPECT_EQ(seen[2].sound, 3);
    EXPECT_TRUE(seen[2].games);
    EXPECT_FALSE(seen[2].victory);
}

TEST_F(MoveTest, ANewGameStartedAtThePutDownSoundIsNotAFinish) {
    StartGame(1);
    probe.PickOrPlace();
    probe.CurrentPeg() = 3;
    // The answer must be ready beforehand: starting a new game while one is in progress asks a
    // question, and it comes up in the middle of the put-down.
    Answer(rt::vbOK);
    // The posted click waits until the form asks for a sound. The next request is that of the
    // put-down, after the disc is written and before the finish test.
    rt::testing::Post([this] { form.play1.RaiseClick(); });
    probe.PickOrPlace();  // completes the tower, but the new game comes first

    EXPECT_EQ(rt::testing::MsgBoxCalls().size(), 1u);
    // The finish test that follows sees the new game's board, with disc 1 back in slot 9, so
    // neither the finish sound nor the window comes.
    EXPECT_FALSE(form.GamesSelesai);
    EXPECT_FALSE(Form2.IsLoaded());
    EXPECT_EQ(probe.SlotDisc(9), 1);
    EXPECT_EQ(probe.MoveCount(), 0u);
    EXPECT_EQ(sounds, (std::vector<int>{1, 2}));
}

TEST_F(MoveTest, TheMoveCountGoesOnPastSixteenBits) {
    // Above 65535, so a 16-bit counter would have wrapped round to 4464.
    constexpr uint64_t Moves = 70000;
    form.suara(2).RaiseClick();
    StartGame(1);
    // Two moves a round, so 35000 rounds. The disc shuttles between pegs 1 and 2 and never reaches
    // peg 3, where the game would end.
    for (uint64_t m = 0; m < Moves / 2; ++m) {
        probe.Move(1, 2);
        probe.Move(2, 1);
    }
    EXPECT_EQ(probe.MoveCount(), Moves);
    EXPECT_EQ(form.langkahlbl.Caption(), " 70000");
    EXPECT_FALSE(form.GamesSelesai);
}

}  // namespace
