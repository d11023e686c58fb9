// The solver: the whole list of moves worked out at once, then played one step a tick.
#include "board/form1.h"

// Appends the moves for Count discs after entry cacah, so the outermost call needs cacah at 0 and
// fills from entry 1. Count must be at least 1, the case that ends the recursion. Two discs give
// three moves: disc 1 to the spare peg, disc 2 to the target, disc 1 onto it.
void Form1::BuildMoveList(int16_t Count, int16_t SourcePeg, int16_t TargetPeg, int16_t SparePeg) {
    const auto record = [this](int16_t source, int16_t target, int16_t disc) {
        ++cacah;
        MoveList[cacah].SourcePeg = source;
        MoveList[cacah].TargetPeg = target;
        MoveList[cacah].MovedDisc = disc;
    };
    if (Count == 1) {
        record(SourcePeg, TargetPeg, Count);  // the smallest disc, disc 1
        return;
    }
    const auto smaller = static_cast<int16_t>(Count - 1);
    BuildMoveList(smaller, SourcePeg, SparePeg, TargetPeg);
    record(SourcePeg, TargetPeg, Count);
    BuildMoveList(smaller, SparePeg, TargetPeg, SourcePeg);
}

void Form1::solve1_Click() {
    const int16_t h = TowerHeight;
    cacah = 0;
    Solving = true;
    NewGame();
    BuildMoveList(h, LeftPeg, RightPeg, MiddlePeg);
    // Building left cacah at the last move; ReplayStep counts up before it reads, so 0 makes it
    // begin with entry 1.
    cacah = 0;
    StartReplay();
}

void Form1::StartReplay() {
    ReplayPhase = PhasePickUp;
    // A step still inside PickOrPlace sees the new number and returns without touching the phase
    // or timer.
    ++ReplayGeneration;
    Timer1.SetEnabled(true);
}

void Form1::ReplayStep() {
    Timer1.SetEnabled(false);
    const uint32_t generation = ReplayGeneration;

    if (ReplayPhase == PhasePickUp) {
        ++cacah;
        CurrentPeg = MoveList[cacah].SourcePeg;
        PlacePointerImages(CurrentPeg);
        PickOrPlace();
        if (generation != ReplayGeneration) return;  // stopped or started afresh meanwhile
        ReplayPhase = PhasePutDown;
    } else {
        CurrentPeg = MoveList[cacah].TargetPeg;
        PlacePointerImages(CurrentPeg);
        PickOrPlace();
        if (generation != ReplayGeneration) return;
        if (cacah == MinMoves) {
            Solving = false;
            return;
        }
        ReplayPhase = PhasePickUp;
    }
    Timer1.SetEnabled(true);
}
