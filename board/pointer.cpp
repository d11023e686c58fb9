// Following the pointer from peg to peg, and clicks over the board.
#include "board/form1.h"

namespace {

// Each peg's zone of window x, in twips, both ends included; peg 3's runs to the outer width.
constexpr float Zone1Left = 1;
constexpr float Zone1Right = 3089;
constexpr float Zone2Left = 3090;
constexpr float Zone2Right = 6149;
constexpr float Zone3Left = 6150;

}  // namespace

void Form1::Form_Click() {
    if (Solving) return;
    if (GamesSelesai) return;
    PickOrPlace();
}

void Form1::kursorpic_Click() {
    if (Solving) return;
    Form_Click();
}

void Form1::Pic_Click(int16_t Index) {
    (void)Index;  // the click acts on CurrentPeg, not on the image's peg
    if (Solving) return;
    Form_Click();
}

void Form1::Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    (void)Button, (void)Shift, (void)Y;
    if (Solving) return;
    if (GamesSelesai) return;
    int16_t peg = NoPeg;
    if (X >= Zone1Left && X <= Zone1Right) {
        peg = LeftPeg;
    } else if (X >= Zone2Left && X <= Zone2Right) {
        peg = MiddlePeg;
    } else if (X >= Zone3Left && X <= Width()) {
        peg = RightPeg;
    }
    SelectPeg(peg);
}

void Form1::Pic_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y) {
    (void)Button, (void)Shift, (void)X, (void)Y;
    if (Solving) return;
    if (GamesSelesai) return;
    SelectPeg(PegOfSlot(Index));
}

void Form1::SelectPeg(int16_t Peg) {
    if (Peg == NoPeg) {
        PlacePointerImages(CurrentPeg);
        return;
    }
    if (Peg == CurrentPeg) return;  // within the current zone the images stay untouched
    CurrentPeg = Peg;
    PlacePointerImages(CurrentPeg);
}
