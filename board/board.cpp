// The board model: a fresh game, and how the counters read.
#include <cmath>

#include "board/form1.h"
#include "picture_windows/form2.h"

std::string Form1::CounterText(uint64_t value) {
    std::string text(1, ' ');  // the blank stands where a sign would
    return text += std::to_string(value);
}

void Form1::PlacePointerImages(int16_t Peg) {
    kursorpic.SetLeft(HeldLeft[Peg]);
    Panahpic.SetLeft(ArrowLeft[Peg]);
}

void Form1::NewGame() {
    constexpr int FirstSlotBelowPeg1 = SlotsPerPeg + 1;
    const int16_t n = TowerHeight;

    for (int s = 1; s <= SlotCount; ++s) {
        SlotDisc[s] = 0;
        Pic(s).ClearPicture();
    }
    Form2.Unload();
    // The largest disc first, at the base of peg 1.
    for (int i = 1; i <= n; ++i) {
        SlotDisc[FirstSlotBelowPeg1 - i] = static_cast<int16_t>(n + 1 - i);
        Pic(FirstSlotBelowPeg1 - i).SetPicture(pictemp1(SlotDisc[FirstSlotBelowPeg1 - i]).GetPicture());
    }
    PegTop[LeftPeg] = static_cast<int16_t>(FirstSlotBelowPeg1 - n);
    PegTop[MiddlePeg] = 0;
    PegTop[RightPeg] = 0;
    PlacePointerImages(LeftPeg);
    MinMoves = std::pow(2.0, n) - 1;
    MoveCount = 0;
    tinggilbl.SetCaption(CounterText(static_cast<uint64_t>(TowerHeight)));
    langkahlbl.SetCaption(CounterText(MoveCount));
    apdollbl.SetCaption(CounterText(static_cast<uint64_t>(MinMoves)));
    CurrentPeg = LeftPeg;
    HeldDisc = 0;
    kursorpic.ClearPicture();
    GamesSelesai = false;
}
