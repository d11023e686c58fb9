// The window-and-control runtime, driven through the toolkit's own events where routing
// matters (which control gets a pointer event) and through its entry points elsewhere.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <string>
#include <vector>

#include "runtime/app.h"
#include "runtime/controls.h"
#include "runtime/form.h"
#include "runtime/menu.h"
#include "runtime/msgbox.h"
#include "runtime/qt_internal.h"
#include "runtime/testing.h"
#include "runtime/twips.h"

namespace {

// The tests build small forms, drive them with Qt events or the runtime's Raise entry points, and
// check what the handlers recorded. Pointer and key events go to the real window, which
// WindowNamed finds by caption, so a form must be shown before its window can be looked up.
// TestForm's handlers append to one log, whose contents and order show which control took an
// event. The runtime keeps state outside the forms, such as recorded message boxes and whether the
// program has ended, so the fixture resets it after each test. Layout sizes are in twips, 15 to a
// pixel: 300 * 15 gives a client area 300 pixels wide.
rt::FormLayout TestLayout() {
    rt::FormLayout layout;
    layout.Caption = "Runtime test window";
    layout.ClientWidth = 300 * 15;
    layout.ClientHeight = 200 * 15;
    return layout;
}

// A form with an image over a label over the bare client area, and a menu.
class TestForm : public rt::Form {
public:
    // The control members are built by their initialisers before this body runs, so their handlers
    // can be set here. The lambdas hold this, which ties them to this one object. The arrow and
    // the label get no handler, so an event that they take leaves the log empty.
    TestForm() : rt::Form(TestLayout()) {
        image.OnClick = [this] { log.push_back("image click"); };
        image.OnMouseMove = [this](int16_t, int16_t, float, float) { log.push_back("image move"); };
        top.OnClick = [this] { log.push_back("top click"); };
        items.OnClick = [this](int16_t index) { log.push_back("item " + std::to_string(index)); };
    }
    std::vector<std::string> log;
    // unloads counts every run of Form_Unload, including one that refuses to close.
    int loads = 0, unloads = 0;
    // Starts at a value that none of the tested positions gives, so a move that never arrived is
    // noticed.
    float lastX = -1;

    // The width of 150 pixels is only a starting value; the runtime replaces it with the width of
    // the text.
    rt::Label label{*this, {0, 0, 150 * 15, 20 * 15}, "Label text", rt::Font{"MS Sans Serif", 12, true}};
    // Covers client pixels 100 to 149 both ways. The arrow covers 120 to 129 of these, so (105,
    // 105) meets only the image and (125, 125) meets both.
    rt::Image image{*this, {100 * 15, 100 * 15, 50 * 15, 50 * 15}};
    rt::Image arrow{*this, {120 * 15, 120 * 15, 10 * 15, 10 * 15}};  // on top, handles nothing
    rt::MenuItem top{*this, nullptr, "&Top"};
    rt::MenuItem menu{*this, nullptr, "&Menu"};
    // The items answer to indexes 1 and 2, and the first one has the check mark although no code
    // in this class sets it.
    rt::MenuItemArray items{*this, &menu, {"&One", "&Two"}, 1};
    rt::Timer timer{*this, 500, false};

protected:
    void Form_Load() override { ++loads; }
    // Counts first and then answers, so a refused attempt is counted too. A nonzero Cancel keeps
    // the form loaded.
    void Form_Unload(int16_t& Cancel) override {
        ++unloads;
        Cancel = cancelClose;
    }
    void Form_Click() override { log.push_back("form click"); }
    void Form_MouseMove(int16_t, int16_t, float X, float) override {
        log.push_back("form move");
        lastX = X;
    }

public:
    // Read at each unload, so a test can refuse one close and allow the next on the same form.
    int16_t cancelClose = 0;
};

// The caption alone does not identify the window, because keeper is built from the same layout.
// The visibility check settles it: keeper is loaded in some tests but never shown. Returns null
// when nothing matches, so callers assert before they use the result.
QMainWindow* WindowNamed(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == title && widget->isVisible()) return qobject_cast<QMainWindow*>(widget);
    return nullptr;
}

// Sends a pointer event to the window as the platform would, at a client-area position.
void Pointer(QMainWindow* window, QEvent::Type type, QPoint client) {
    // The client area starts below the menu bar, so a client position has to be moved down by the
    // bar's height to become a position in the window.
    const QPoint local = window->centralWidget()->mapTo(window, client);
    // In Qt a move names no button as its cause, even while one is held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Qt reports the buttons as they are after the event: a press includes the left button, its
    // release no longer does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(local), QPointF(window->mapToGlobal(local)), button, held, Qt::NoModifier);
    // The event goes to the QWindow, not to a widget, so Qt itself looks up the child under the
    // pointer and keeps a press and its release together. Sending it to a widget would skip the
    // routing under test.
    QApplication::sendEvent(window->windowHandle(), &event);
}

// Both halves are needed, since a control reports its click only when press and release belong
// together.
void Click(QMainWindow* window, QPoint client) {
    Pointer(window, QEvent::MouseButtonPress, client);
    Pointer(window, QEvent::MouseButtonRelease, client);
}

// Forms made inside a test body are destroyed before TearDown runs, and keeper only after it.
// Keeper counts as a loaded form only in the tests that call its Load.
class Runtime : public ::testing::Test {
protected:
    void TearDown() override { rt::testing::Reset(); }
    // A second form stays loaded, so unloading the one under test does not end the program.
    rt::Form keeper{TestLayout()};
};

TEST_F(Runtime, LoadShowUnloadLifecycle) {
    TestForm form;
    form.Unload();  // not loaded: nothing runs
    EXPECT_EQ(form.unloads, 0);
    // Show loads the form if necessary, and the Load after it finds the form loaded, so Form_Load
    // has run once.
    form.Show();
    form.Load();
    EXPECT_EQ(form.loads, 1);
    EXPECT_TRUE(form.IsVisible());
    QMainWindow* window = WindowNamed("Runtime test window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->centralWidget()->size(), QSize(300, 200));

    form.cancelClose = 1;
    // RequestClose asks Form_Unload first. The refused request and the accepted one below make the
    // two unloads counted at the end; the early Unload on the unloaded form adds none.
    form.RequestClose();
    EXPECT_TRUE(form.IsLoaded());
    form.cancelClose = 0;
    form.RequestClose();
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(form.unloads, 2);
    form.Show();  // loads afresh
    EXPECT_EQ(form.loads, 2);
}

TEST_F(Runtime, PointerEventsGoToTheTopmostControlElseToTheWindow) {
    keeper.Load();
    TestForm form;
    form.Show();
    QMainWindow* window = WindowNamed("Runtime test window");
    ASSERT_NE(window, nullptr);

    // One move and one click are sent at each position, in client pixels, and expected holds the
    // whole log they leave. An event must not fall through to what lies beneath: at (125, 125) the
    // image stays silent too.
    struct Case {
        QPoint at;
        std::vector<std::string> expected;
    } cases[] = {
        {{250, 150}, {"form move", "form click"}},  // bare client area
        {{105, 105}, {"image move", "image click"}},
        {{125, 125}, {}},  // the arrow is on top of the image and handles nothing
        {{5, 5}, {}},      // a label takes the events and handles none
    };
    for (const Case& c : cases) {
        form.log.clear();
        Pointer(window, QEvent::MouseMove, c.at);
        Click(window, c.at);
        EXPECT_EQ(form.log, c.expected) << "at " << c.at.x() << "," << c.at.y();
    }

    form.log.clear();
    // Row 10 is level with the label, but x = 200 lies to the right even of its declared 150
    // pixels, so the form gets the move and reports 200 * 15 = 3000.
    Pointer(window, QEvent::MouseMove, {200, 10});
    EXPECT_FLOAT_EQ(form.lastX, 200 * 15);  // positions in twips of the client area
}

TEST_F(Runtime, DoubleClickSecondPressIsNoClick) {
    keeper.Load();
    TestForm form;
    form.Show();
    QMainWindow* window = WindowNamed("Runtime test window");
    ASSERT_NE(window, nullptr);
    Click(window, {250, 150});
    // Qt sends press, release, double click, release for two quick clicks. The second press
    // arrives as the double-click event, and its release must not add a second form click.
    Pointer(window, QEvent::MouseButtonDblClick, {250, 150});
    Pointer(window, QEvent::MouseButtonRelease, {250, 150});
    EXPECT_EQ(std::count(form.log.begin(), form.log.end(), "form click"), 1);
}

TEST_F(Runtime, AReleaseOutsideThePressedControlIsNoClick) {
    keeper.Load();
    TestForm form;
    form.Show();
    QMainWindow* window = WindowNamed("Runtime test window");
    ASSERT_NE(window, nullptr);
    Pointer(window, QEvent::MouseButtonPress, {105, 105});  // on the image
    // The image took the press, so the release belongs to it although it lands on the bare client
    // area. The image sees it outside its bounds and the form has no press of its own, so neither
    // logs a click.
    Pointer(window, QEvent::MouseButtonRelease, {250, 150});
    EXPECT_EQ(form.log, std::vector<std::string>{});
}

TEST_F(Runtime, MenuClickKeepsTheCodesCheckMark) {
    TestForm form;
    form.Show();
    QMainWindow* window = WindowNamed("Runtime test window");
    ASSERT_NE(window, nullptr);
    QList<QAction*> triggered;
    // findChildren searches the whole tree, so it finds the items inside the menu as well as the
    // top-level entry. The count is asserted next, as a missing action would make the later loops
    // pass without checking it.
    for (QAction* action : window->menuBar()->findChildren<QAction*>())
        if (action->text() == "&One" || action->text() == "&Two" || action->text() == "&Top") triggered << action;
    ASSERT_EQ(triggered.size(), 3);
    // Triggering a checkable QAction flips its mark by itself. The handlers here change no mark,
    // so the runtime has to put back the state that the code set.
    for (QAction* action : triggered) action->trigger();
    EXPECT_EQ(form.log, (std::vector<std::string>{"top click", "item 1", "item 2"}));
    EXPECT_TRUE(form.items(1).Checked());
    EXPECT_FALSE(form.items(2).Checked());
    for (QAction* action : triggered) {
        EXPECT_EQ(action->isChecked(), action->text() == "&One") << action->text().toStdString();
        // An item can be checked only while it is checked: "&Two" starts with both false, so the
        // menu draws no empty box beside it.
        EXPECT_EQ(action->isCheckable(), action->isChecked()) << "an empty check box on " << action->text().toStdString();
    }

    // A mark set in code must reach the QAction in both directions, off for the first item and on
    // for the second.
    form.items(1).SetChecked(false);
    form.items(2).SetChecked(true);
    for (QAction* action : triggered)
        EXPECT_EQ(action->isChecked(), action->text() == "&Two") << action->text().toStdString();
}

TEST_F(Runtime, LabelSizesItselfToItsText) {
    TestForm form;
    form.Show();
    // Only compared, never matched to a number, since the real width depends on the fonts of the
    // machine.
    const double width = form.label.Width();
    EXPECT_GT(width, 0);
    EXPECT_NE(width, 150 * 15);
    form.label.SetCaption("Label text that is much longer");
    EXPECT_GT(form.label.Width(), width);
}

TEST_F(Runtime, TimerTicksOnlyThroughItsHandlerAndKeepsItsState) {
    TestForm form;
    int ticks = 0;
    form.timer.OnTimer = [&] { ++ticks; };
    form.Show();
    EXPECT_FALSE(form.timer.Enabled());
    form.timer.SetEnabled(true);
    EXPECT_TRUE(form.timer.Enabled());
    // RaiseTimer stands for the interval running out, so the test waits for nothing. It still
    // respects Enabled, which is why the same call below adds no tick.
    form.timer.RaiseTimer();
    EXPECT_EQ(ticks, 1);
    form.timer.SetEnabled(false);
    form.timer.RaiseTimer();  // a timer that is off does not tick
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(form.timer.Interval(), 500);
}

TEST_F(Runtime, MessageBoxesAreAnsweredByScriptAndRecorded) {
    // The answerer replaces the user. Returning 0 means that it gives no answer, and MsgBox then
    // falls back to the default button, as the vbOKCancel call shows.
    rt::testing::SetMsgBoxAnswerer([](const rt::testing::MsgBoxCall& call) {
        return call.Buttons == rt::vbYesNo ? rt::vbNo : int16_t{0};
    });
    EXPECT_EQ(rt::MsgBox("Question?", rt::vbYesNo, "Title"), rt::vbNo);
    EXPECT_EQ(rt::MsgBox("Sure?", rt::vbOKCancel, "Other"), rt::vbOK);  // no answer: the default button
    ASSERT_EQ(rt::testing::MsgBoxCalls().size(), 2u);
    EXPECT_EQ(rt::testing::MsgBoxCalls()[0].Prompt, "Question?");
    EXPECT_EQ(rt::testing::MsgBoxCalls()[0].Title, "Title");
    EXPECT_EQ(rt::testing::MsgBoxCalls()[1].Buttons, rt::vbOKCancel);
}

TEST_F(Runtime, MessageBoxShowsItsButtonsWithoutIconAndItsWholeTitle) {
    constexpr int TitleBarControls = 120;  // the icon and three buttons of openbox's title bar
    using B = QMessageBox::StandardButton;
    // The rows cover a title wider than the text and a text wider than the title, so each of the
    // two lower bounds on the width is the deciding one at least once.
    const struct Case {
        int16_t style;
        std::string prompt, title;
        std::vector<B> buttons;  // the first is the default
        B escape;
    } cases[] = {
        {rt::vbOKOnly, "Done.", "A title much longer than the text", {B::Ok}, B::Ok},
        {rt::vbOKCancel, "Busyett, mo ngulang nih om ??", "Ngulang..Siape takutt !!", {B::Ok, B::Cancel}, B::Cancel},
        {rt::vbYesNo, "Hey Brur, mau diulang gamenye ??", "Upps belon selesai euy...", {B::Yes, B::No}, B::No},
        {rt::vbYesNo, "A text much, much longer than its short title", "T", {B::Yes, B::No}, B::No},
    };
    // The title is measured in the bold application font, which stands in for the title bar's own
    // font.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The box is built but not run, so the test can show it without blocking and inspect it
        // before it is destroyed at the end of the pass.
        const std::unique_ptr<QMessageBox> box = rt::detail::MakeMsgBox(c.prompt, c.style, c.title);
        box->show();
        // Qt sizes a shown box afresh whenever its layout asks, as it does on a real display
        // once the box is mapped.
        QEvent layoutRequest(QEvent::LayoutRequest);
        // A width that was merely set before showing would be lost in this pass of the layout, and
        // the checks below would catch it.
        QCoreApplication::sendEvent(box.get(), &layoutRequest);
        std::vector<B> buttons;
        for (QAbstractButton* button : box->buttons()) buttons.push_back(box->standardButton(button));
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(box->standardButton(box->defaultButton()), c.buttons.front());
        EXPECT_EQ(box->standardButton(box->escapeButton()), c.escape);
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_TRUE(box->iconPixmap().isNull());
        EXPECT_EQ(box->text().toStdString(), c.prompt);
        EXPECT_EQ(box->windowTitle().toStdString(), c.title);
        EXPECT_GE(box->width(), QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + TitleBarControls);
        EXPECT_GE(box->width(), box->layout()->totalMinimumSize().width());
        // Without a main window Qt centres the box on the screen; it keeps its centre as it widens.
        const QPoint off = box->frameGeometry().center() - box->screen()->availableGeometry().center();
        // Halving odd sizes can put each centre a pixel off, so the sum over both axes may reach
        // 2.
        EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
        EXPECT_GE(box->height(), box->layout()->totalMinimumSize().height());
    }
}

TEST_F(Runtime, QueuedEventsRunInsideDoEventsInOrder) {
    std::vector<int> order;
    // Post only queues the function. It runs when something handles events, which makes it the way
    // to have things happen in the middle of a handler.
    rt::testing::Post([&] { order.push_back(1); });
    rt::testing::Post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    rt::DoEvents();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(Runtime, EndStopsTheInterruptedHandlerAndEveryLaterOne) {
    TestForm form;
    form.Show();
    bool resumed = false, later = false;
    form.top.OnClick = [&] {
        // The End runs inside the DoEvents of the same handler. It abandons the rest of that
        // handler, yet control returns normally from RaiseClick to the test.
        rt::testing::Post([] { rt::End(); });
        rt::DoEvents();
        resumed = true;  // must not run: the program ended inside DoEvents
    };
    form.top.RaiseClick();
    EXPECT_TRUE(rt::testing::ProgramEnded());
    EXPECT_FALSE(resumed);
    // Set after the end, so only the ended state can keep this handler from running.
    form.items.OnClick = [&](int16_t) { later = true; };
    form.items(1).RaiseClick();
    EXPECT_FALSE(later);
}

TEST_F(Runtime, UnloadingTheLastFormEndsTheProgram) {
    TestForm form;
    form.Show();
    // Keeper was never loaded here, so this form is the only loaded one and its unload leaves
    // none.
    form.RequestClose();
    EXPECT_TRUE(rt::testing::ProgramEnded());
}

TEST_F(Runtime, OnlyKeysThatTypeACharacterReachTheForm) {
    keeper.Load();
    struct KeyForm : rt::Form {
        KeyForm() : rt::Form(TestLayout()) {}
        std::vector<int> keys;
        void Form_KeyPress(int16_t& KeyAscii) override { keys.push_back(KeyAscii); }
    } form;
    form.Show();
    QMainWindow* window = WindowNamed("Runtime test window");
    ASSERT_NE(window, nullptr);
    // Keys without a name of their own carry the code of their capital letter.
    constexpr int EuroKey = 0x20AC, ZheKey = 0x416;
    // Eight of the twelve keys are expected to arrive. Delete carries the text 0x7F and still must
    // not, so having text is not enough; the arrow, function and shift keys carry none.
    struct Key {
        int key;
        QString text;
    } keys[] = {{Qt::Key_A, "a"},           {Qt::Key_5, "5"},          {Qt::Key_Space, " "},
                {Qt::Key_Return, "\r"},      {Qt::Key_Escape, "\x1b"},   {Qt::Key_Adiaeresis, "ä"},
                {EuroKey, "€"},              {ZheKey, "ж"},              {Qt::Key_Delete, "\x7f"},
                {Qt::Key_Left, ""},          {Qt::Key_F5, ""},           {Qt::Key_Shift, ""}};
    for (const Key& k : keys) {
        QKeyEvent event(QEvent::KeyPress, k.key, Qt::NoModifier, k.text);
        QApplication::sendEvent(window, &event);
    }
    // It carries the text "h", but with Alt held it is a menu key, so no 'h' may appear in the
    // expected list.
    QKeyEvent accessKey(QEvent::KeyPress, Qt::Key_H, Qt::AltModifier, "h");  // Alt+H opens a menu
    QApplication::sendEvent(window, &accessKey);
    // Latin-1 as its code; without an 8-bit code, a question mark.
    EXPECT_EQ(form.keys, (std::vector<int>{'a', '5', ' ', 13, 27, 0xE4, '?', '?'}));
}

TEST_F(Runtime, AWindowIsCentredOnTheScreenUnlessItDoesNotFit) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The two large sizes are taken from the screen, 10 pixels beyond it in one direction, so they
    // fail to fit on a display of any size.
    const struct Case {
        const char* what;
        QSize client;  // pixels
        bool fits;
    } cases[] = {
        {"small", {300, 200}, true},
        {"too wide", {screen.width() + 10, 200}, false},
        {"too tall", {300, screen.height() + 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::FormLayout layout = TestLayout();
        layout.ClientWidth = rt::ToTwips(c.client.width());
        layout.ClientHeight = rt::ToTwips(c.client.height());
        rt::Form form(layout);
        form.Show();
        // Left, Top, Width and Height describe the whole window with its frame, in twips. A window
        // that does not fit starts at the top left corner of the usable area, which keeps its
        // title bar in reach.
        const QRect frame(rt::ToPixels(form.Left()), rt::ToPixels(form.Top()), rt::ToPixels(form.Width()),
                          rt::ToPixels(form.Height()));
        // Centred by its size before the platform framed it: off by the frame's width at most.
        if (c.fits) EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 4);
        else EXPECT_EQ(frame.topLeft(), screen.topLeft());
    }
}

}  // namespace
