// The game, height, sound, About and exit commands of the menus.
#include "board/form1.h"
#include "picture_windows/frmabout.h"
#include "runtime/app.h"
#include "runtime/msgbox.h"
#include "sound/module1.h"

void Form1::play1_Click() {
    if (Solving) {
        Solving = false;
        Timer1.SetEnabled(false);
        // Counts the stopped replay as no game in progress, so the question below is skipped;
        // NewGame clears the flag again.
        GamesSelesai = true;
        ++ReplayGeneration;
    }
    if (!GamesSelesai) {
        if (rt::MsgBox("Busyett, mo ngulang nih om ??", rt::vbOKCancel, "Ngulang..Siape takutt !!") == rt::vbCancel)
            return;
    }
    NewGame();
}

void Form1::tinggi_Click(int16_t Index) {
    if (Solving) return;
    // Choosing the current height in mid-game does nothing, but with no game in progress it goes
    // on and sets up that height afresh.
    if (!GamesSelesai && Index == TowerHeight) return;
    if (!GamesSelesai) {
        if (rt::MsgBox("Hey Brur, mau diulang gamenye ??", rt::vbYesNo, "Upps belon selesai euy...") == rt::vbNo)
            return;
    }
    // TowerHeight still indexes the old item here, so its mark goes first: from 3 to 5, item 3 is
    // unchecked, then item 5 checked. NewGame builds from the new value.
    tinggi(TowerHeight).SetChecked(false);
    TowerHeight = Index;
    tinggi(TowerHeight).SetChecked(true);
    NewGame();
}

void Form1::suara_Click(int16_t Index) {
    if (Index == SoundOnItem) {
        Sound = true;
        suara(SoundOffItem).SetChecked(false);
    } else if (Index == SoundOffItem) {
        Sound = false;
        suara(SoundOnItem).SetChecked(false);
    }
    suara(Index).SetChecked(true);
}

void Form1::about1_Click() {
    if (Sound) Module1::PlaySoundEffect(Module1::SoundAboutOpened);
    frmAbout.Load();
    frmAbout.Show();
}

void Form1::xit1_Click() {
    // Any answer but Yes leaves the program running.
    if (rt::MsgBox("Beh, bener nih mau mutusin hubungan kita ??", rt::vbYesNo, "Terus terang aja deh lo !!") == rt::vbYes)
        rt::End();
}
