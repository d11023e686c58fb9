#pragma once
// The main window: the three pegs and their discs, the counters, the menus, and the timed
// replay of a computed solution. One class over several files: the stored layout
// (form1_layout.cpp), the board (board.cpp), the menu commands (commands.cpp), the move
// (moves.cpp), the pointer (pointer.cpp) and the solver (solver/solver.cpp).
#include <array>
#include <cstdint>
#include <string>

#include "runtime/controls.h"
#include "runtime/form.h"
#include "runtime/menu.h"

class Form1 : public rt::Form {
public:
    Form1();

    int16_t cacah = 0;  // row counter of MoveList
    bool Sound = false;
    bool GamesSelesai = false;  // no game in progress: opening screen, finished tower, stopped replay
    bool Solving = false;       // a replay is running

    // The stored layout's controls, in z-order (the last on top).
    rt::ImageArray Pic;  // slot images, 1 to 27
    rt::Image kursorpic;  // the held disc
    rt::Image Panahpic;   // the arrow
    rt::PictureBoxArray pictemp1;  // hidden disc pictures, index = disc number
    rt::Label Label1, tinggilbl, Label2, apdollbl, Label3, langkahlbl, Label4;
    rt::Timer Timer1;

    // The menus, in menu order.
    rt::MenuItem menu1, play1, solve1, xit1;
    rt::MenuItem disk1;
    rt::MenuItemArray tinggi;  // index = tower height
    rt::MenuItem set1, sound1;
    rt::MenuItemArray suara;  // SoundOnItem, SoundOffItem
    rt::MenuItem help1, about1;

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;
    void Form_Click() override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;

private:
    friend struct Form1Probe;

    static constexpr int16_t LeftPeg = 1, MiddlePeg = 2, RightPeg = 3;
    static constexpr int16_t PegCount = 3;
    static constexpr int16_t SlotsPerPeg = 9;
    static constexpr int16_t SlotCount = PegCount * SlotsPerPeg;
    static constexpr int16_t DiscCount = 9;
    static constexpr int16_t MoveListRows = 511;  // the moves of the tallest tower

    // Left edges, in twips, of each peg's column of slot images and of the arrow over it.
    static constexpr int16_t ColumnLeft1 = 30, ColumnLeft2 = 3090, ColumnLeft3 = 6150;
    static constexpr int16_t ArrowLeft1 = 1200, ArrowLeft2 = 4260, ArrowLeft3 = 7320;

    static constexpr int16_t NoPeg = 0;

    static constexpr int16_t SoundOnItem = 1, SoundOffItem = 2;  // the items of suara

    static constexpr int16_t PhasePickUp = 1;
    static constexpr int16_t PhasePutDown = 2;

    static constexpr int16_t PegOfSlot(int slot) { return static_cast<int16_t>((slot - 1) / SlotsPerPeg + 1); }

    struct MoveRow {
        int16_t SourcePeg = 0, TargetPeg = 0, MovedDisc = 0;
    };

    // board model; arrays are indexed from 1, element 0 unused
    int16_t TowerHeight = 0;
    double MinMoves = 0;
    uint64_t MoveCount = 0;
    int16_t CurrentPeg = 0;
    int16_t HeldDisc = 0;
    std::array<int16_t, SlotCount + 1> SlotDisc{};
    std::array<int16_t, PegCount + 1> PegTop{};
    std::array<int16_t, PegCount + 1> HeldLeft{};
    std::array<int16_t, PegCount + 1> ArrowLeft{};

    // solver
    std::array<MoveRow, MoveListRows + 1> MoveList{};
    int16_t ReplayPhase = 0;
    // Bumped whenever a replay starts or is stopped, so that a step can tell that a command
    // run inside its sound request took the replay out of its hands.
    uint32_t ReplayGeneration = 0;

    static std::string CounterText(uint64_t value);
    void PlacePointerImages(int16_t Peg);
    void NewGame();

    void play1_Click();
    void tinggi_Click(int16_t Index);
    void suara_Click(int16_t Index);
    void about1_Click();
    void xit1_Click();

    void PickOrPlace();
    void CheckFinished();

    void kursorpic_Click();
    void Pic_Click(int16_t Index);
    void Pic_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void SelectPeg(int16_t Peg);

    void BuildMoveList(int16_t Count, int16_t SourcePeg, int16_t TargetPeg, int16_t SparePeg);
    void solve1_Click();
    void StartReplay();
    void ReplayStep();
};
