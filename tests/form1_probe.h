#pragma once
// What the main window's suites share: a look at Form1's private state, one fixture that
// builds and shows a fresh window, and a recorder of the sounds asked for.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "board/form1.h"
#include "picture_windows/form2.h"
#include "picture_windows/frmabout.h"
#include "runtime/msgbox.h"
#include "runtime/resources.h"
#include "runtime/testing.h"

struct Form1Probe {
    Form1& f;

    int16_t& TowerHeight() { return f.TowerHeight; }
    double MinMoves() { return f.MinMoves; }
    uint64_t& MoveCount() { return f.MoveCount; }
    int16_t& CurrentPeg() { return f.CurrentPeg; }
    int16_t HeldDisc() { return f.HeldDisc; }
    int16_t SlotDisc(int s) { return f.SlotDisc.at(s); }
    int16_t PegTop(int p) { return f.PegTop.at(p); }
    int16_t HeldLeft(int p) { return f.HeldLeft.at(p); }
    int16_t ArrowLeft(int p) { return f.ArrowLeft.at(p); }
    int16_t ReplayPhase() { return f.ReplayPhase; }

    struct Row {
        int16_t SourcePeg, TargetPeg, MovedDisc;
        bool operator==(const Row&) const = default;
    };
    Row MoveRow(int r) {
        const auto& row = f.MoveList.at(r);
        return {row.SourcePeg, row.TargetPeg, row.MovedDisc};
    }

    void NewGame() { f.NewGame(); }
    void PickOrPlace() { f.PickOrPlace(); }
    void BuildMoveList(int16_t Count, int16_t SourcePeg, int16_t TargetPeg, int16_t SparePeg) {
        f.BuildMoveList(Count, SourcePeg, TargetPeg, SparePeg);
    }

    // One move by hand: pick up from one peg, put down on another.
    void Move(int16_t from, int16_t to) {
        f.CurrentPeg = from;
        f.PickOrPlace();
        f.CurrentPeg = to;
        f.PickOrPlace();
    }

    // The discs of peg p from top to bottom.
    std::vector<int16_t> Peg(int p) {
        std::vector<int16_t> discs;
        for (int s = 9 * p - 8; s <= 9 * p; ++s)
            if (f.SlotDisc.at(s) != 0) discs.push_back(f.SlotDisc.at(s));
        return discs;
    }
};

// The same picture, or one with the same pixels.
inline bool SamePicture(const rt::Picture& a, const rt::Picture& b) {
    if (a == b) return true;
    if (a.IsEmpty() || b.IsEmpty()) return false;
    if (a.WidthPixels() != b.WidthPixels() || a.HeightPixels() != b.HeightPixels()) return false;
    for (int y = 0; y < a.HeightPixels(); ++y)
        for (int x = 0; x < a.WidthPixels(); ++x)
            if (a.PixelAt(x, y) != b.PixelAt(x, y)) return false;
    return true;
}

// Which of the four sound effects an image is: its resource id, or 0 for none of them.
inline int SoundNumber(std::span<const uint8_t> image) {
    constexpr int SoundEffects = 4;
    for (int n = 1; n <= SoundEffects; ++n) {
        const auto bytes = rt::LoadResData(n, "SOUNDS");
        if (bytes && std::equal(image.begin(), image.end(), bytes->begin(), bytes->end())) return n;
    }
    return 0;
}

class Form1Test : public ::testing::Test {
protected:
    void SetUp() override {
        rt::testing::Reset();
        rt::testing::SetSoundPlayer([this](std::span<const uint8_t> image, uint32_t) {
            sounds.push_back(SoundNumber(image));
            return true;
        });
        form.Show();
    }
    void TearDown() override {
        rt::testing::Reset();  // a test that ended the program leaves the window loaded
        form.RequestClose();
        Form2.Unload();
        frmAbout.Unload();
        rt::testing::Reset();
    }

    // Every question answered the same way.
    static void Answer(int16_t answer) {
        rt::testing::SetMsgBoxAnswerer([answer](const rt::testing::MsgBoxCall&) { return answer; });
    }

    // Ticks the replay until it stops itself; returns the ticks it took.
    int TickToEnd() {
        constexpr int MostTicks = 2 * 511 + 1;
        int ticks = 0;
        while (form.Timer1.Enabled() && ticks < MostTicks) {
            form.Timer1.RaiseTimer();
            ++ticks;
        }
        return ticks;
    }

    Form1 form;  // a fresh main window for each test
    Form1Probe probe{form};
    std::vector<int> sounds;
};
