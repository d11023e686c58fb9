// The main window's stored layout as the player meets it: every control's place and size,
// the labels' texts and fonts, the menus in their order with their access keys and check
// marks, and the window's border and title-bar buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <tuple>
#include <vector>

#include "board/form1.h"
#include "runtime/testing.h"

namespace {

using MenuEntry = std::tuple<std::string, std::string, bool>;  // menu, caption, checked

// Every item of the menu bar and of the menus under it, in menu order.
void CollectMenu(const QList<QAction*>& actions, const std::string& menu, std::vector<MenuEntry>& entries) {
    // Walks the menus depth first: an item is recorded before the items beneath it, and its
    // caption becomes their menu name. "&Sound" is thus listed under "&Settings", followed at once
    // by its own two entries under "&Sound".
    for (const QAction* action : actions) {
        const std::string caption = action->text().toStdString();
        entries.emplace_back(menu, caption, action->isChecked());
        if (action->menu()) CollectMenu(action->menu()->actions(), caption, entries);
    }
}

// Does not build on Form1Test, because that fixture shows the window in SetUp and these checks
// need the controls before loading.
class Form1Layout : public ::testing::Test {
protected:
    void SetUp() override { rt::testing::Reset(); }
    void TearDown() override {
        // Closing the shown window ends the program, so the reset has to come after it to leave a
        // clean state for the next test.
        form.RequestClose();
        rt::testing::Reset();
    }

    Form1 form;  // not loaded yet: every control as stored
};

// The order matters: places, texts and fonts are read from the unloaded form, and only then is it
// shown, since the window's flags, size and menu bar are looked up on the live window.
TEST_F(Form1Layout, EveryControlMenuAndButtonIsAsStored) {
    struct Place {
        std::string name;
        // A reference, so the rows read the form's own controls; the form outlives the list.
        const rt::Control& control;
        double left, top, width, height;
        bool visible;
    };
    std::vector<Place> places;
    constexpr double ColumnLefts[] = {30, 3090, 6150};
    for (int s = 1; s <= 27; ++s) {
        // Both are counted from 0. Slot 14 gives peg 1 and row 4, hence left 3090 and top 2160 +
        // 360 * 4 = 3600.
        const int peg = (s - 1) / 9, row = (s - 1) % 9;
        places.push_back({"Pic " + std::to_string(s), form.Pic(s), ColumnLefts[peg], 2160.0 + 360 * row, 2985, 285, true});
    }
    places.push_back({"kursorpic", form.kursorpic, 30, 1320, 2985, 285, true});
    places.push_back({"Panahpic", form.Panahpic, 1200, 240, 480, 870, true});
    // Indexed by k - 1. Some boxes share a place, such as 4 and 5 at 6480, which nobody sees
    // because all nine are hidden and only lend their pictures to the slots.
    constexpr double DiscBoxTops[] = {8280, 8280, 6120, 6480, 6480, 6840, 7200, 7560, 7920};
    for (int k = 1; k <= 9; ++k)
        places.push_back({"pictemp1 " + std::to_string(k), form.pictemp1(k), k == 1 ? 1920.0 : 2160.0,
                          DiscBoxTops[k - 1], 3045, 345, false});
    // Three pairs follow in one row, each a fixed text with its number just to the right; Label4
    // stands apart near the top.
    places.push_back({"Label1", form.Label1, 480, 5640, 1755, 300, true});
    places.push_back({"tinggilbl", form.tinggilbl, 2280, 5640, 315, 300, true});
    places.push_back({"Label2", form.Label2, 3240, 5640, 2325, 300, true});
    places.push_back({"apdollbl", form.apdollbl, 5640, 5640, 315, 300, true});
    places.push_back({"Label3", form.Label3, 6720, 5640, 1485, 300, true});
    places.push_back({"langkahlbl", form.langkahlbl, 8280, 5640, 315, 300, true});
    places.push_back({"Label4", form.Label4, 7200, 120, 1920, 195, true});
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.control.Left(), p.left);
        EXPECT_EQ(p.control.Top(), p.top);
        EXPECT_EQ(p.control.Width(), p.width);
        EXPECT_EQ(p.control.Height(), p.height);
        EXPECT_EQ(p.control.Visible(), p.visible);
    }

    struct Text {
        const char* name;
        const rt::Label& label;
        const char* caption;  // null: the author credit, in words of our own
        double points;
    };
    // The numbers match the height marked at the start: 3 discs, 2^3 - 1 = 7 moves at least, none
    // made. The sizes can be compared exactly because 8.25 has an exact binary form.
    const Text texts[] = {
        {"Label1", form.Label1, "Tinggi Pelko :", 12},
        {"tinggilbl", form.tinggilbl, "03", 12},
        {"Label2", form.Label2, "Langkah Terapdol :", 12},
        {"apdollbl", form.apdollbl, "07", 12},
        {"Label3", form.Label3, "Langkah lu :", 12},
        {"langkahlbl", form.langkahlbl, "00", 12},
        {"Label4", form.Label4, nullptr, 8.25},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        if (t.caption)
            EXPECT_EQ(t.label.Caption(), t.caption);
        else
            EXPECT_FALSE(t.label.Caption().empty());
        EXPECT_EQ(t.label.GetFont().Name, "MS Sans Serif");
        EXPECT_EQ(t.label.GetFont().Size, t.points);
        EXPECT_TRUE(t.label.GetFont().Bold);
    }

    form.Show();
    QMainWindow* window = nullptr;
    // Found by its title among all top-level widgets, as other windows may exist. The cast yields
    // null for a widget that is not a main window, and the ASSERT below stops the test before the
    // pointer is used.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == "Pelko 1.0 <Dornesk 2003>")
            window = qobject_cast<QMainWindow*>(widget);
    ASSERT_NE(window, nullptr);

    // A fixed single border: title bar, system menu, minimize and close; no maximize.
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::FramelessWindowHint);
    EXPECT_EQ(window->windowType(), Qt::Window);  // not a tool window: it has a task-bar button
    // Equal limits leave no room for resizing, which is how the fixed border shows itself here.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    // The client area alone, without the frame and the menu bar.
    EXPECT_EQ(window->centralWidget()->size(), QSize(615, 398));

    std::vector<MenuEntry> menus;
    CollectMenu(window->menuBar()->actions(), "", menus);
    // Each "&" precedes the item's access key. The two marks agree with height 3 and sound on. The
    // comparison is exact in order and length, so an extra item fails it, and so does a separator,
    // which would appear as an entry with an empty caption.
    const std::vector<MenuEntry> expected = {
        {"", "&Game Menu", false},
        {"&Game Menu", "&Let me play, boy !!", false},
        {"&Game Menu", "&Solving (Recursive Mod)", false},
        {"&Game Menu", "&Door to liang lahat", false},
        {"", "&Tinggi Pelko", false},
        {"&Tinggi Pelko", "&Satu Tingkat", false},
        {"&Tinggi Pelko", "&Dua Tingkat", false},
        {"&Tinggi Pelko", "&Tiga Tingkat", true},
        {"&Tinggi Pelko", "&Empat Tingkat", false},
        {"&Tinggi Pelko", "&Lima Tingkat", false},
        {"&Tinggi Pelko", "&Enam Tingkat", false},
        {"&Tinggi Pelko", "&Tujuh Tingkat", false},
        {"&Tinggi Pelko", "&Delapan Tingkat", false},
        {"&Tinggi Pelko", "&Sembilan Tingkat", false},
        {"", "&Settings", false},
        {"&Settings", "&Sound", false},
        {"&Sound", "&Loud like thunder", true},
        {"&Sound", "&I can hear anything..", false},
        {"", "&Help...", false},
        {"&Help...", "&About who ??", false},
    };
    EXPECT_EQ(menus, expected);
}

}  // namespace
