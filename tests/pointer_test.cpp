// The pointer: which peg a move selects, and what a click on the board does.
#include <functional>

#include "tests/form1_probe.h"

namespace {

constexpr float BareY = 1800;  // a row of the window that no control covers

// Every test starts in a fresh game begun from the menu, with peg 1 selected and an empty sounds
// list.
class PointerTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        form.play1.RaiseClick();
        sounds.clear();
    }
    // Over pegs 1, 2 and 3, in twips: the held disc's left edge, and the arrow's.
    static constexpr int16_t HeldLefts[] = {0, 30, 3090, 6150};
    // Entry 0 is padding, so that a peg number can be used as the index. Both rows step by 3060
    // twips from peg to peg, and the arrow stands 1170 to the right of the held disc's edge.
    static constexpr int16_t ArrowLefts[] = {0, 1200, 4260, 7320};
    // Checks the stored positions for the peg and then the images themselves, so a wrong table and
    // a failure to move the images show up separately.
    void ExpectImagesOver(int peg) {
        EXPECT_EQ(probe.HeldLeft(peg), HeldLefts[peg]);
        EXPECT_EQ(probe.ArrowLeft(peg), ArrowLefts[peg]);
        EXPECT_EQ(form.kursorpic.Left(), HeldLefts[peg]);
        EXPECT_EQ(form.Panahpic.Left(), ArrowLefts[peg]);
        EXPECT_EQ(form.kursorpic.Top(), 1320);
        EXPECT_EQ(form.Panahpic.Top(), 240);
    }
};

TEST_F(PointerTest, AMoveOverTheWindowSelectsThePegOfItsZone) {
    struct Case {
        const char* name;
        float x;
        bool fromOuterWidth;  // x counts from the window's outer width
        int16_t start, peg;   // the peg selected before, and after
    };
    // The zones are 1 to 3089, 3090 to 6149 and 6150 to the outer width, ends included. An x
    // outside them, or in a gap such as 3089.5, keeps the peg selected before. Where a peg should
    // be chosen, the start is a different one, so that doing nothing would fail.
    const Case cases[] = {
        {"0, the leftmost column", 0, false, 2, 2},
        {"left of the window", -15, false, 3, 3},
        {"1", 1, false, 2, 1},
        {"3089", 3089, false, 2, 1},
        {"between 3089 and 3090", 3089.5f, false, 3, 3},
        {"3090", 3090, false, 1, 2},
        {"6149", 6149, false, 3, 2},
        {"between 6149 and 6150", 6149.5f, false, 1, 1},
        {"6150", 6150, false, 1, 3},
        {"the client area's right edge", 9225, false, 2, 3},
        {"the outer width", 0, true, 1, 3},
        {"beyond the outer width", 1, true, 2, 2},
    };
    // The outer width exceeds the client area's, so the rows for 9225 and for the outer width test
    // two different points.
    EXPECT_GT(form.Width(), 9225);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the peg without moving the images. They must therefore be placed by the event
        // below, even when x falls in no zone.
        probe.CurrentPeg() = c.start;
        const float x = c.fromOuterWidth ? static_cast<float>(form.Width()) + c.x : c.x;
        form.RaiseMouseMove(0, 0, x, BareY);
        EXPECT_EQ(probe.CurrentPeg(), c.peg);
        ExpectImagesOver(c.peg);
    }
}

TEST_F(PointerTest, AMoveOverASlotImageSelectsItsPeg) {
    struct Case {
        int16_t index, peg;
    };
    // The first and last slot of each peg: 9 and 10 are neighbours in number but belong to pegs 1
    // and 2.
    for (const Case& c : {Case{1, 1}, Case{9, 1}, Case{10, 2}, Case{18, 2}, Case{19, 3}, Case{27, 3}}) {
        SCOPED_TRACE("slot " + std::to_string(c.index));
        // Starts from another peg, so that the selection has to change for the test to pass.
        probe.CurrentPeg() = c.peg == 1 ? 2 : 1;
        form.Pic(c.index).RaiseMouseMove(rt::vbLeftButton, 0, 100, 100);
        EXPECT_EQ(probe.CurrentPeg(), c.peg);
        ExpectImagesOver(c.peg);
    }
}

TEST_F(PointerTest, WithinTheCurrentZoneTheImagesStayUntouched) {
    form.RaiseMouseMove(0, 0, 4000, BareY);
    // Positions that no peg uses act as markers: if the form placed the images again, the markers
    // would be overwritten.
    form.kursorpic.SetLeft(1);
    form.Panahpic.SetLeft(2);

    form.RaiseMouseMove(0, 0, 5000, BareY);
    // Slot 12 belongs to peg 2, which is already selected, so this move must not place the images
    // either.
    form.Pic(12).RaiseMouseMove(0, 0, 0, 0);
    EXPECT_EQ(form.kursorpic.Left(), 1);
    EXPECT_EQ(form.Panahpic.Left(), 2);

    form.RaiseMouseMove(0, 0, 3089.5f, BareY);  // in no zone: placed again over the current peg
    ExpectImagesOver(2);
}

TEST_F(PointerTest, TheArrowTheHeldDiscAndTheLabelsSelectNothing) {
    form.Panahpic.RaiseMouseMove(0, 0, 10, 10);
    form.kursorpic.RaiseMouseMove(0, 0, 10, 10);
    form.langkahlbl.RaiseMouseMove(0, 0, 10, 10);
    form.Label4.RaiseMouseMove(0, 0, 10, 10);
    form.Panahpic.RaiseClick();
    form.Label1.RaiseClick();
    EXPECT_EQ(probe.CurrentPeg(), 1);
    EXPECT_EQ(probe.HeldDisc(), 0);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(PointerTest, AClickOnTheBoardActsOnTheCurrentPeg) {
    struct Case {
        const char* name;
        std::function<void(Form1&)> click;
    };
    // Every case clicks the same spot twice, first with peg 1 selected and then with peg 3. A
    // click on slot 9 still puts the disc on peg 3, because the selected peg decides and not the
    // image that was hit.
    const Case cases[] = {
        {"the bare window", [](Form1& f) { f.RaiseClick(); }},
        {"the held-disc image", [](Form1& f) { f.kursorpic.RaiseClick(); }},
        {"a slot image with a disc", [](Form1& f) { f.Pic(9).RaiseClick(); }},
        {"an empty slot image of another peg", [](Form1& f) { f.Pic(27).RaiseClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the board left by the case before and brings the selection back to peg 1.
        probe.NewGame();
        sounds.clear();
        c.click(form);  // the pointer has not moved: peg 1
        EXPECT_EQ(probe.HeldDisc(), 1);
        EXPECT_EQ(probe.PegTop(1), 8);
        // 7000 lies in the zone of peg 3, so the second click puts the disc in slot 27.
        form.RaiseMouseMove(0, 0, 7000, BareY);
        c.click(form);
        EXPECT_EQ(probe.SlotDisc(27), 1);
        EXPECT_EQ(probe.MoveCount(), 1u);
        EXPECT_EQ(sounds, (std::vector<int>{1, 2}));
    }
}

TEST_F(PointerTest, MovesAndClicksAreIgnoredWhenNoGameIsInProgressOrAReplayRuns) {
    struct Case {
        const char* name;
        std::function<void(Form1&, Form1Probe&)> reach;
    };
    // With height 1 a single move finishes the game. In the other case one timer tick takes the
    // replay past its start.
    const Case cases[] = {
        {"tower finished", [](Form1&, Form1Probe& p) { p.TowerHeight() = 1, p.NewGame(), p.Move(1, 3); }},
        {"replay running", [](Form1& f, Form1Probe&) { f.solve1.RaiseClick(), f.Timer1.RaiseTimer(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.reach(form, probe);
        // The two states leave different pegs, hands and counts behind, so the values are noted
        // here and compared after the events.
        const int16_t peg = probe.CurrentPeg(), held = probe.HeldDisc();
        const double heldLeft = form.kursorpic.Left(), arrowLeft = form.Panahpic.Left();
        const uint64_t moves = probe.MoveCount();
        sounds.clear();

        // In a game this would select peg 2 and the next line peg 3, and the clicks would pick up
        // or put down, so each event has something to get wrong.
        form.RaiseMouseMove(0, 0, 4000, BareY);
        form.Pic(20).RaiseMouseMove(0, 0, 0, 0);
        form.RaiseClick();
        form.Pic(20).RaiseClick();
        form.kursorpic.RaiseClick();

        EXPECT_EQ(probe.CurrentPeg(), peg);
        EXPECT_EQ(probe.HeldDisc(), held);
        EXPECT_EQ(form.kursorpic.Left(), heldLeft);
        EXPECT_EQ(form.Panahpic.Left(), arrowLeft);
        EXPECT_EQ(probe.MoveCount(), moves);
        EXPECT_TRUE(sounds.empty());
    }
}

}  // namespace
