// The main window's stored layout, and its load and unload handlers.
#include <string>

#include "board/form1.h"
#include "picture_windows/form2.h"
#include "picture_windows/frmabout.h"

namespace {

constexpr double ClientWidth = 9225;  // twips: 615 by 398 pixels
constexpr double ClientHeight = 5970;

// Slot images: one column a peg, row 1 at the top.
constexpr double SlotTop = 2160;
// Nine rows at this step put row 9 at 2160 + 8 * 360 = 5040, so its disc ends at 5325, above the
// counters at 5640. Discs are 285 high, which leaves 75 twips (5 pixels) between rows.
constexpr double SlotRowStep = 360;
constexpr double DiscWidth = 2985;
constexpr double DiscHeight = 285;

// The arrow ends at 240 + 870 = 1110 and a held disc at 1320 + 285 = 1605, so neither overlaps the
// other or the top slot at 2160.
constexpr double HeldDiscTop = 1320;
constexpr double ArrowTop = 240;
constexpr double ArrowWidth = 480;
constexpr double ArrowHeight = 870;

// The hidden disc pictures lie below the client area, each the picture and a 2-pixel frame.
constexpr double DiscBoxLeft = 2160;
constexpr double FirstDiscBoxLeft = 1920;
// Indexed by disc number minus one, so disc 3 lies at 6120. The tops don't follow disc size, and
// every one must stay at or beyond ClientHeight for the pictures to remain out of sight.
constexpr double DiscBoxTops[] = {8280, 8280, 6120, 6480, 6480, 6840, 7200, 7560, 7920};
// The disc size plus 30 twips of frame on each side: 2985 + 60 here, 285 + 60 for the height.
constexpr double DiscBoxWidth = 3045;
constexpr double DiscBoxHeight = 345;

constexpr double CounterRowTop = 5640;
constexpr double CounterHeight = 300;
constexpr double CounterFontSize = 12;
// Left, top, width, height. Each label ends just short of its counter: this one at 480 + 1755 =
// 2235, with its number starting at 2280.
constexpr rt::Rect Label1Place{480, CounterRowTop, 1755, CounterHeight};
constexpr rt::Rect TinggiPlace{2280, CounterRowTop, 315, CounterHeight};
constexpr rt::Rect Label2Place{3240, CounterRowTop, 2325, CounterHeight};
constexpr rt::Rect ApdolPlace{5640, CounterRowTop, 315, CounterHeight};
constexpr rt::Rect Label3Place{6720, CounterRowTop, 1485, CounterHeight};
constexpr rt::Rect LangkahPlace{8280, CounterRowTop, 315, CounterHeight};
constexpr rt::Rect CreditPlace{7200, 120, 1920, 195};
constexpr double CreditFontSize = 8.25;

constexpr int ReplayIntervalMs = 500;
// Sets both the height menu's initial choice and TowerHeight. The stored captions must agree with
// it: "03" for the height and "07" for the fewest moves, 2^3 - 1.
constexpr int StartHeight = 3;
constexpr int FirstClearedSlot = 10;  // the stored tower stands in slots 1 to 9

// A free function, because the base form needs its layout before any member of Form1 exists.
rt::FormLayout Form1Layout() {
    rt::FormLayout layout;
    layout.Caption = "Pelko 1.0 <Dornesk 2003>";
    layout.Border = rt::BorderStyle::FixedSingle;
    layout.MinButton = true;
    layout.MaxButton = false;
    layout.ShowInTaskbar = true;
    layout.ClientWidth = ClientWidth;
    layout.ClientHeight = ClientHeight;
    layout.StartUp = rt::StartUpPosition::CenterScreen;
    layout.Picture = ":/pictures/background.bmp";
    layout.Icon = ":/pictures/icon.ico";
    return layout;
}

std::string DiscPicturePath(int disc) { return ":/pictures/disc" + std::to_string(disc) + ".bmp"; }

rt::Font CounterFont() { return rt::Font{"MS Sans Serif", CounterFontSize, true}; }

}  // namespace

Form1::Form1()
    : rt::Form(Form1Layout()),
      Pic(*this, SlotCount,
          [](int s) {
              // Pegs count from 1, so entry 0 only fills the place.
              constexpr double columnLeft[] = {0, ColumnLeft1, ColumnLeft2, ColumnLeft3};
              // Slots count from 1 down each peg in turn. Slot 14 gives 13 % 9 + 1 = row 5, whose
              // top is 2160 + 4 * 360 = 3600.
              const int row = (s - 1) % SlotsPerPeg + 1;
              return rt::Rect{columnLeft[PegOfSlot(s)], SlotTop + SlotRowStep * (row - 1), DiscWidth, DiscHeight};
          }),
      kursorpic(*this, rt::Rect{ColumnLeft1, HeldDiscTop, DiscWidth, DiscHeight}),
      Panahpic(*this, rt::Rect{ArrowLeft1, ArrowTop, ArrowWidth, ArrowHeight}, rt::Picture::FromResource(":/pictures/arrow.bmp")),
      pictemp1(
          *this, DiscCount,
          [](int k) {
              return rt::Rect{k == 1 ? FirstDiscBoxLeft : DiscBoxLeft, DiscBoxTops[k - 1], DiscBoxWidth, DiscBoxHeight};
          },
          [](int k) { return rt::Picture::FromResource(DiscPicturePath(k)); }),
      Label1(*this, Label1Place, "Tinggi Pelko :", CounterFont()),
      tinggilbl(*this, TinggiPlace, "03", CounterFont()),
      Label2(*this, Label2Place, "Langkah Terapdol :", CounterFont()),
      apdollbl(*this, ApdolPlace, "07", CounterFont()),
      Label3(*this, Label3Place, "Langkah lu :", CounterFont()),
      langkahlbl(*this, LangkahPlace, "00", CounterFont()),
      Label4(*this, CreditPlace, "by Dornesk, 2003", rt::Font{"MS Sans Serif", CreditFontSize, true}),
      Timer1(*this, ReplayIntervalMs, false),
      menu1(*this, nullptr, "&Game Menu"),
      play1(*this, &menu1, "&Let me play, boy !!"),
      solve1(*this, &menu1, "&Solving (Recursive Mod)"),
      xit1(*this, &menu1, "&Door to liang lahat"),
      disk1(*this, nullptr, "&Tinggi Pelko"),
      tinggi(*this, &disk1,
             {"&Satu Tingkat", "&Dua Tingkat", "&Tiga Tingkat", "&Empat Tingkat", "&Lima Tingkat",
              "&Enam Tingkat", "&Tujuh Tingkat", "&Delapan Tingkat", "&Sembilan Tingkat"},
             StartHeight),
      set1(*this, nullptr, "&Settings"),
      sound1(*this, &set1, "&Sound"),
      suara(*this, &sound1, {"&Loud like thunder", "&I can hear anything.."}, SoundOnItem),
      help1(*this, nullptr, "&Help..."),
      about1(*this, &help1, "&About who ??") {
    // The stored opening tower: discs 1 to 9 on the left peg, the smallest on top.
    for (int s = 1; s <= DiscCount; ++s) Pic(s).SetPicture(pictemp1(s).GetPicture());

    // The handlers capture this, so the form must stay at one address for as long as its controls
    // can raise events.
    Pic.OnClick = [this](int16_t Index) { Pic_Click(Index); };
    // The slot index alone decides the peg here; the coordinates are passed on but not used.
    Pic.OnMouseMove = [this](int16_t Index, int16_t Button, int16_t Shift, float X, float Y) {
        Pic_MouseMove(Index, Button, Shift, X, Y);
    };
    kursorpic.OnClick = [this] { kursorpic_Click(); };
    Timer1.OnTimer = [this] { ReplayStep(); };
    play1.OnClick = [this] { play1_Click(); };
    solve1.OnClick = [this] { solve1_Click(); };
    xit1.OnClick = [this] { xit1_Click(); };
    tinggi.OnClick = [this](int16_t Index) { tinggi_Click(Index); };
    suara.OnClick = [this](int16_t Index) { suara_Click(Index); };
    about1.OnClick = [this] { about1_Click(); };
}

// Leaves the window waiting for a game: the nine-disc tower is only a picture, and the height
// applies to the game still to come.
void Form1::Form_Load() {
    Sound = true;
    Solving = false;
    HeldLeft[LeftPeg] = ColumnLeft1;
    HeldLeft[MiddlePeg] = ColumnLeft2;
    HeldLeft[RightPeg] = ColumnLeft3;
    ArrowLeft[LeftPeg] = ArrowLeft1;
    ArrowLeft[MiddlePeg] = ArrowLeft2;
    ArrowLeft[RightPeg] = ArrowLeft3;
    // While this is true, clicks and pointer moves over the board return at once, so no disc can
    // be lifted from the opening picture.
    GamesSelesai = true;
    for (int s = FirstClearedSlot; s <= SlotCount; ++s) Pic(s).ClearPicture();
    // CheckFinished reads this height: with 3 it expects discs 1 to 3 in slots 25 to 27.
    TowerHeight = StartHeight;
}

void Form1::Form_Unload(int16_t& Cancel) {
    (void)Cancel;  // a close is never refused
    // The program ends when its last form is unloaded, so a victory or About window left loaded
    // would keep the event loop running after the board has closed.
    Form2.Unload();
    frmAbout.Unload();
}
