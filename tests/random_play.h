/*
 * Feeds random events to one live form and compares its board, pictures, labels and check marks
 * after each, until the events run out or a rule breaks. Run calls OneEvent and then Check, which
 * returns an empty text or the first fault it meets. One generator supplies both the events and
 * the answers to message boxes, so a seed fixes the whole run. Start builds the form, at first and
 * again after every end of the program, while the generator and the counters carry on. last_ names
 * the latest event for the report, and ended_ hands a failed close from OneEvent to Check.
 */
#pragma once
// A long, seeded stream of mixed events against the real main window: pointer moves and
// clicks anywhere, every menu command with every answer, timer ticks, commands queued so
// that they run inside the sound requests of moves and replay steps, the picture windows
// clicked and typed at, and now and then the program ended and started afresh. After every
// event the board model and what the window shows must agree.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "tests/form1_probe.h"

class RandomPlay {
public:
    // Start gives the message boxes an answerer that holds this object's address, so the object
    // has to stay in place, and alive, for as long as a box may be answered.
    explicit RandomPlay(uint64_t seed) : random_(seed) { Start(); }

    // Runs the events; returns an empty text, or what broke, at which step.
    std::string Run(uint64_t events) {
        for (step_ = 1; step_ <= events; ++step_) {
            OneEvent();
            if (std::string broken = Check(); !broken.empty()) {
                std::ostringstream out;
                out << "step " << step_ << " (" << last_ << "): " << broken;
                return out.str();
            }
        }
        return {};
    }

    // Counts programs ended and started afresh, not games played.
    uint64_t Games() const { return games_; }
    // Counts how often the victory window was found newly loaded after an event.
    uint64_t Finishes() const { return finishes_; }

private:
    static constexpr int Slots = 27, Pegs = 3, Discs = 9;

    void Start() {
        rt::testing::Reset();
        rt::testing::SetSoundPlayer([](std::span<const uint8_t>, uint32_t) { return true; });
        rt::testing::SetMsgBoxAnswerer([this](const rt::testing::MsgBoxCall& call) {
            // The exit question's Yes only rarely, so that games get somewhere.
            if (call.Buttons == rt::vbYesNo && call.Title == "Terus terang aja deh lo !!")
                return Chance(ExitYesOneIn) ? rt::vbYes : rt::vbNo;
            // The other Yes/No questions get either answer half the time, so both branches are
            // walked often. Boxes with other buttons get OK or Cancel.
            if (call.Buttons == rt::vbYesNo) return Chance(2) ? rt::vbYes : rt::vbNo;
            return Chance(2) ? rt::vbOK : rt::vbCancel;
        });
        form_ = std::make_unique<Form1>();
        form_->Show();
        started_ = false;
    }

    // True once in oneIn draws on average: Chance(4) is true for a quarter of them, Chance(1) for
    // all.
    bool Chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(random_) == 1; }
    // Both ends are included, and low must not exceed high.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // A menu command, chosen at random.
    std::function<void()> Command() {
        // The returned command holds a reference to the current form, so it must run before Start
        // replaces that form. last_ is set when the command is chosen, not when it runs.
        Form1& f = *form_;
        switch (Pick(0, 5)) {
        case 0: last_ = "play"; return [&f] { f.play1.RaiseClick(); };
        case 1: last_ = "solve"; return [&f] { f.solve1.RaiseClick(); };
        case 2: {
            const int n = Pick(1, 4);  // low towers, so that games finish
            last_ = "height " + std::to_string(n);
            return [&f, n] { f.tinggi(n).RaiseClick(); };
        }
        case 3: {
            // The sound is switched off in one of four picks. With it off no sound is asked for,
            // and a queued command would find no request to run in.
            const int k = Chance(4) ? 2 : 1;
            last_ = "sound " + std::to_string(k);
            return [&f, k] { f.suara(k).RaiseClick(); };
        }
        case 4: last_ = "about"; return [&f] { f.about1.RaiseClick(); };
        default: last_ = "exit"; return [&f] { f.xit1.RaiseClick(); };
        }
    }

    void OneEvent() {
        Form1& f = *form_;
        // A number out of 100 that sets the shares: 30 moves over the window, 10 over slots, 22
        // clicks, 18 ticks, 10 commands, 6 queued commands, 2 for the victory window, 1 for About
        // and 1 for a possible close.
        const int kind = Pick(0, 99);
        if (kind < 30) {
            // Reaches 300 twips past both sides of the window, where no peg is selected. The half
            // added to a quarter of the moves can hit the gaps between zones, such as 3089.5.
            const float x = static_cast<float>(Pick(-300, static_cast<int>(f.Width()) + 300)) + (Chance(4) ? 0.5f : 0.f);
            last_ = "move x " + std::to_string(x);
            f.RaiseMouseMove(0, 0, x, static_cast<float>(Pick(0, 5970)));
        } else if (kind < 40) {
            const int s = Pick(1, Slots);
            last_ = "move over slot " + std::to_string(s);
            f.Pic(s).RaiseMouseMove(0, 0, 10, 10);
        } else if (kind < 62) {
            switch (Pick(0, 4)) {
            case 0: last_ = "click window"; f.RaiseClick(); break;
            case 1: last_ = "click held disc"; f.kursorpic.RaiseClick(); break;
            case 2: last_ = "click arrow"; f.Panahpic.RaiseClick(); break;
            case 3: last_ = "click label"; f.langkahlbl.RaiseClick(); break;
            default: {
                const int s = Pick(1, Slots);
                last_ = "click slot " + std::to_string(s);
                f.Pic(s).RaiseClick();
            }
            }
        } else if (kind < 80) {
            last_ = "tick";
            // A timer that is off would not tick, so the event is raised only while it is enabled.
            // Otherwise this step does nothing.
            if (f.Timer1.Enabled()) f.Timer1.RaiseTimer();
        } else if (kind < 90) {
            Command()();
        } else if (kind < 96) {
            // A command waiting while the next action asks for a sound: it runs inside it.
            auto queued = Command();
            const std::string what = last_;
            // The command has to be queued before the action, since it is the action's sound
            // request that runs it.
            rt::testing::Post(queued);
            if (f.Timer1.Enabled()) f.Timer1.RaiseTimer();
            else f.RaiseClick();
            last_ = what + " queued inside a step or click";
        } else if (kind < 98) {
            last_ = "victory window click or key";
            if (Chance(2)) Form2.RaiseClick();
            else Form2.RaiseKeyPress(static_cast<int16_t>(Pick(' ', 'z')));
        } else if (kind < 99) {
            last_ = "About window click";
            frmAbout.RaiseClick();
        } else if (Chance(CloseOneIn)) {
            last_ = "close main window";
            f.RequestClose();
            if (!rt::testing::ProgramEnded()) ended_ = "closing the main window did not end the program";
        }
        // Stays true once a game or a replay has run, and goes back to false in Start. Before that
        // no tower has been laid out for Check to look at.
        if (!f.GamesSelesai || f.Solving) started_ = true;
        // Counts the change from not loaded to loaded, so a window left open over many events is
        // one finish.
        if (Form2.IsLoaded() && !seenVictory_) ++finishes_;
        seenVictory_ = Form2.IsLoaded();
        if (rt::testing::ProgramEnded()) {
            // A fresh program: what the ended one left loaded goes with it.
            rt::testing::Reset();
            // The old form is closed and both picture windows are unloaded here, because Form2 and
            // frmAbout are global and would otherwise stay open into the new program.
            f.RequestClose();
            Form2.Unload();
            frmAbout.Unload();
            ++games_;
            // This destroys the form that f refers to, so nothing after it in this method may use
            // f.
            Start();
        }
    }

    std::string Check() {
        if (!ended_.empty()) return ended_;
        Form1& f = *form_;
        Form1Probe p{f};
        int heightMarks = 0, soundMarks = 0;
        for (int n = 1; n <= Discs; ++n) heightMarks += f.tinggi(n).Checked();
        for (int k = 1; k <= 2; ++k) soundMarks += f.suara(k).Checked();
        // Exactly one mark, and on the right item: the count alone would accept a wrong height,
        // and the second test alone a stray extra mark.
        if (heightMarks != 1 || !f.tinggi(p.TowerHeight()).Checked()) return "height check marks";
        if (soundMarks != 1 || !f.suara(f.Sound ? 1 : 2).Checked()) return "sound check marks";
        if (f.Timer1.Enabled() != f.Solving) return "the timer runs exactly while a replay does";
        // Before the first game only the menu marks and the timer can be judged.
        if (!started_) return {};

        const int h = p.TowerHeight();
        // Counts the places of each disc, with the disc number as index and entry 0 unused. The
        // hand counts as a place, so a disc in mid-move is not missed.
        std::array<int, Discs + 1> seen{};
        if (p.HeldDisc() != 0) ++seen.at(p.HeldDisc());
        for (int peg = 1; peg <= Pegs; ++peg) {
            // Peg 2, for example, has slots 10 to 18, and its top must be one of them or 0 when it
            // is empty.
            const int top = p.PegTop(peg), bottom = 9 * peg;
            if (top != 0 && (top < bottom - 8 || top > bottom)) return "PegTop outside its peg";
            for (int s = bottom - 8; s <= bottom; ++s) {
                const int d = p.SlotDisc(s);
                if (d < 0 || d > h) return "a disc above the tower's height in slot " + std::to_string(s);
                // Discs lie without gaps from the bottom up to the top slot. With the top at 7,
                // slots 1 to 6 must be empty and 7 to 9 filled; with the top at 0, all nine must
                // be empty.
                if ((top == 0 || s < top) ? d != 0 : d == 0) return "a gap or a stray disc on peg " + std::to_string(peg);
                if (d != 0) ++seen[d];
                // Comparing neighbours is enough to order the whole peg. The bottom slot is left
                // out, because the next number belongs to another peg.
                if (d != 0 && s < bottom && p.SlotDisc(s + 1) < d) return "a larger disc on a smaller one";
                const rt::Picture& shown = f.Pic(s).GetPicture();
                // An empty slot must show no picture, which catches an image left behind by a disc
                // that has moved on.
                if (d == 0 ? !shown.IsEmpty() : !(shown == f.pictemp1(d).GetPicture()))
                    return "slot image " + std::to_string(s) + " does not show its disc";
            }
        }
        // A lost disc gives 0 places and a copied one 2.
        for (int d = 1; d <= h; ++d)
            if (seen[d] != 1) return "disc " + std::to_string(d) + " is in " + std::to_string(seen[d]) + " places";
        const rt::Picture& held = f.kursorpic.GetPicture();
        if (p.HeldDisc() == 0 ? !held.IsEmpty() : !(held == f.pictemp1(p.HeldDisc()).GetPicture()))
            return "the held-disc image does not show the hand";
        // Powers of two this small are exact in floating point, so the values can be compared for
        // equality: height 4 gives 15.
        if (p.MinMoves() != std::pow(2.0, h) - 1) return "MinMoves";
        if (f.tinggilbl.Caption() != " " + std::to_string(h)) return "height label";
        if (f.apdollbl.Caption() != " " + std::to_string((1 << h) - 1)) return "least-moves label";
        if (f.langkahlbl.Caption() != " " + std::to_string(p.MoveCount())) return "move label";
        const int peg = p.CurrentPeg();
        if (peg < 1 || peg > Pegs) return "CurrentPeg";
        return {};
    }

    // One Yes in 40 exit questions.
    static constexpr int ExitYesOneIn = 40;
    // Together with its share of one event in 100 this closes the window about once in 2000
    // events, or some 20 times in 40000.
    static constexpr int CloseOneIn = 20;

    // The engine yields the same numbers for a seed everywhere, but the standard leaves the
    // distributions' method open, so another standard library may turn one seed into another
    // stream.
    std::mt19937_64 random_;
    std::unique_ptr<Form1> form_;
    bool started_ = false, seenVictory_ = false;
    uint64_t step_ = 0, games_ = 0, finishes_ = 0;
    std::string last_, ended_;
};
