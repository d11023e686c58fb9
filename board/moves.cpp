// The one move operation, for the player's clicks and the replay alike, and the finish.
#include "board/form1.h"
#include "picture_windows/form2.h"
#include "sound/module1.h"

void Form1::PickOrPlace() {
    const int16_t p = CurrentPeg;

    if (HeldDisc == 0) {
        if (PegTop[p] == 0) return;
        HeldDisc = SlotDisc[PegTop[p]];
        SlotDisc[PegTop[p]] = 0;
        Pic(PegTop[p]).ClearPicture();
        kursorpic.SetPicture(pictemp1(HeldDisc).GetPicture());
        ++PegTop[p];
        if (PegTop[p] > SlotsPerPeg * p) PegTop[p] = 0;  // that was the bottom slot
        if (Sound) Module1::PlaySoundEffect(Module1::SoundPickUp);
        return;
    }

    if (PegTop[p] == 0) {
        PegTop[p] = static_cast<int16_t>(SlotsPerPeg * p);
    } else if (HeldDisc > SlotDisc[PegTop[p]]) {
        return;  // never on a smaller disc
    } else {
        --PegTop[p];
    }
    SlotDisc[PegTop[p]] = HeldDisc;
    HeldDisc = 0;
    Pic(PegTop[p]).SetPicture(pictemp1(SlotDisc[PegTop[p]]).GetPicture());
    kursorpic.ClearPicture();
    ++MoveCount;
    langkahlbl.SetCaption(CounterText(MoveCount));
    if (Sound) Module1::PlaySoundEffect(Module1::SoundPutDown);
    CheckFinished();
}

void Form1::CheckFinished() {
    constexpr int SlotAfterLast = SlotCount + 1;
    const int16_t n = TowerHeight;

    // Peg 3 alone counts: disc k in slot 27 - n + k, from the largest up.
    for (int k = n; k >= 1; --k) {
        if (SlotDisc[SlotAfterLast - (n + 1 - k)] != k) return;
    }
    GamesSelesai = true;
    if (Sound) Module1::PlaySoundEffect(Module1::SoundTowerFinished);
    Form2.Load();
    Form2.Show();
}
