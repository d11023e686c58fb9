// The victory and About windows: their stored layouts as shown, their load/show/unload
// states, and closing them with real pointer and key events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "picture_windows/form2.h"
#include "picture_windows/frmabout.h"
#include "runtime/form.h"
#include "runtime/picture.h"
#include "runtime/testing.h"
#include "runtime/twips.h"

namespace {

// Serves both as the expected colour and as a mask: QImage::pixel returns the alpha in the top
// byte, and the mask strips it before colours are compared.
constexpr uint32_t White = 0xFFFFFF;

// One row for each picture window, so that the tests can run the same steps on both. The client
// area and the picture have separate sizes because they differ by a pixel in one direction.
struct WindowCase {
    const char* name;
    rt::Form* form;
    const char* caption;
    int clientWidth, clientHeight;  // pixels
    const char* picture;
    int pictureWidth, pictureHeight;
};

// The victory picture is 311 wide in a client area of 312, which leaves one column bare. The About
// picture is 335 high in 336, which leaves one row.
const WindowCase Windows[] = {
    {"victory", &Form2, "Form2", 312, 233, ":/pictures/victory.bmp", 311, 233},
    {"about", &frmAbout, "About MyApp", 302, 336, ":/pictures/about.bmp", 302, 335},
};

// The window of a loaded form: the one visible top-level window with its caption.
QWidget* WindowTitled(const char* caption) {
    // Stays null when no visible window has the title, so callers that need the window assert on
    // it. A second match fails the test but does not stop the search.
    QWidget* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == QString::fromUtf8(caption)) {
            EXPECT_EQ(found, nullptr) << "a second window titled " << caption;
            found = widget;
        }
    }
    return found;
}

// Unlike WindowTitled this accepts any number of matches, zero included, so it can also show that
// a window is gone.
int VisibleWindowsTitled(const char* caption) {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += widget->isVisible() && widget->windowTitle() == QString::fromUtf8(caption);
    return count;
}

// A left-button click at a point of the client area, as the toolkit delivers it.
void ClickAt(QWidget* window, QPoint point) {
    // The click goes to the child widget under the point, as a real one would. childAt gives null
    // where no child lies, so this also requires the point to be covered.
    QWidget* target = window->childAt(point);
    ASSERT_NE(target, nullptr);
    // A mouse event carries its position in the coordinates of the widget that receives it, not in
    // those of the window.
    const QPointF local = target->mapFrom(window, point);
    const QPointF global = window->mapToGlobal(point);
    // The button state is the one after the event: the left button is down after the press, and no
    // button is down after the release.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

// Sent straight to the window, so the keyboard focus plays no part. sendEvent returns after the
// event is handled, so a test can check the outcome on the next line. The key code and the text
// are separate, as some keys have no text.
void PressKey(QWidget* window, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}

// Stands in for the main window: the picture windows are centred over it, and with it
// loaded, closing them never ends the program.
rt::Form& MainWindow() {
    // Made at the first call and then shared by all tests of the fixture.
    static rt::Form main([] {
        rt::FormLayout layout;
        layout.Caption = "Main";
        layout.ClientWidth = rt::ToTwips(627);
        layout.ClientHeight = rt::ToTwips(407);
        return layout;
    }());
    return main;
}

class PictureWindows : public ::testing::Test {
protected:
    void SetUp() override {
        rt::testing::Reset();
        MainWindow().Show();
    }
    // Unloads both windows even when a test stopped half way, so that the next one does not find a
    // window left open. Unloading a form that is not loaded does nothing.
    void TearDown() override {
        Form2.Unload();
        frmAbout.Unload();
        rt::testing::Reset();
    }
};

TEST_F(PictureWindows, ShowTheirPictureBorderlessWithoutTaskBarButtonOverTheMainWindow) {
    for (const WindowCase& c : Windows) {
        SCOPED_TRACE(c.name);
        const rt::Picture picture = rt::Picture::FromResource(c.picture);
        EXPECT_EQ(picture.WidthPixels(), c.pictureWidth);
        EXPECT_EQ(picture.HeightPixels(), c.pictureHeight);

        c.form->Load();
        c.form->Show();
        QWidget* window = WindowTitled(c.caption);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(window->windowFlags() & Qt::Tool);  // no task-bar button
        EXPECT_EQ(window->size(), QSize(c.clientWidth, c.clientHeight));
        EXPECT_EQ(window->minimumSize(), window->maximumSize());  // it cannot be resized
        // Without a border the form's own size equals its client area, converted from pixels to
        // twips.
        EXPECT_EQ(c.form->Width(), rt::ToTwips(c.clientWidth));
        EXPECT_EQ(c.form->Height(), rt::ToTwips(c.clientHeight));

        const QRect main(rt::ToPixels(MainWindow().Left()), rt::ToPixels(MainWindow().Top()),
                         rt::ToPixels(MainWindow().Width()), rt::ToPixels(MainWindow().Height()));
        // The tolerance covers halves lost in rounding: centring 312 pixels in 627 leaves 315 to
        // divide between the two sides.
        EXPECT_LE((window->frameGeometry().center() - main.center()).manhattanLength(), 2);

        // The picture from the top-left corner, and white where it does not reach.
        const QImage shown = window->grab().toImage();
        // The first and last pixel and the middle together show that the picture starts at the
        // corner and is neither scaled nor cut off.
        for (QPoint p : {QPoint(0, 0), QPoint(c.pictureWidth / 2, c.pictureHeight / 2),
                         QPoint(c.pictureWidth - 1, c.pictureHeight - 1)})
            EXPECT_EQ(shown.pixel(p) & White, picture.PixelAt(p.x(), p.y())) << p.x() << "," << p.y();
        // For the victory window this checks column 311. For About the widths are equal and the
        // loop does not run.
        for (int x = c.pictureWidth; x < c.clientWidth; ++x)
            for (int y = 0; y < c.clientHeight; ++y) ASSERT_EQ(shown.pixel(x, y) & White, White);
        // For About this checks row 335. For the victory window the heights are equal and the loop
        // does not run.
        for (int y = c.pictureHeight; y < c.clientHeight; ++y)
            for (int x = 0; x < c.clientWidth; ++x) ASSERT_EQ(shown.pixel(x, y) & White, White);
    }
}

TEST_F(PictureWindows, LoadShowAndUnloadKeepAtMostOneWindow) {
    for (const WindowCase& c : Windows) {
        SCOPED_TRACE(c.name);
        c.form->Unload();  // not loaded: nothing happens
        EXPECT_FALSE(c.form->IsLoaded());
        // The main window is still loaded, so unloading a picture window must not count as the end
        // of the program.
        EXPECT_FALSE(rt::testing::ProgramEnded());

        c.form->Load();
        EXPECT_TRUE(c.form->IsLoaded());
        EXPECT_FALSE(c.form->IsVisible());

        c.form->Show();
        EXPECT_TRUE(c.form->IsVisible());
        // Kept to compare addresses below: a second Load and Show must keep this same window, not
        // replace it with a new one of the same title.
        QWidget* first = WindowTitled(c.caption);

        c.form->Load();  // the command again while it is open
        c.form->Show();
        EXPECT_TRUE(c.form->IsVisible());
        EXPECT_EQ(VisibleWindowsTitled(c.caption), 1);
        EXPECT_EQ(WindowTitled(c.caption), first);

        c.form->Unload();
        EXPECT_FALSE(c.form->IsLoaded());
        EXPECT_EQ(VisibleWindowsTitled(c.caption), 0);

        c.form->Load();  // made anew, hidden until shown
        c.form->Show();
        EXPECT_EQ(VisibleWindowsTitled(c.caption), 1);
        c.form->Unload();
        EXPECT_FALSE(rt::testing::ProgramEnded());
    }
}

TEST_F(PictureWindows, AClickAnywhereClosesEither) {
    for (const WindowCase& c : Windows) {
        // The corners, the middle, and the white column or row past the picture.
        for (QPoint point : {QPoint(0, 0), QPoint(c.clientWidth / 2, c.clientHeight / 2),
                             QPoint(c.clientWidth - 1, 0), QPoint(0, c.clientHeight - 1),
                             QPoint(c.clientWidth - 1, c.clientHeight - 1)}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(point.x()) + "," + std::to_string(point.y()));
            // Opened again for every point, because the click before has closed it.
            c.form->Load();
            c.form->Show();
            QWidget* window = WindowTitled(c.caption);
            ASSERT_NE(window, nullptr);
            // In the victory window the points with x = 311 lie in the white column, and in the
            // About window those with y = 335 lie in the white row, so the bare parts must take
            // clicks too.
            ClickAt(window, point);
            EXPECT_FALSE(c.form->IsLoaded());
        }
    }
}

TEST_F(PictureWindows, TypedCharactersCloseTheVictoryWindowOnly) {
    // The expected result stands beside the text because having a text is not enough: Delete
    // carries one and still types no character.
    struct Key {
        int key;
        QString text;
        bool typesCharacter;
    };
    constexpr int EuroKey = 0x20AC, ZheKey = 0x416;  // the codes of their capital letters
    // Return and Escape count as characters, like letters and the space. The letters beyond ASCII
    // show that the rule does not stop at one-byte codes. Arrows, function keys and Shift have no
    // text at all.
    const Key keys[] = {
        {Qt::Key_A, "a", true},         {Qt::Key_Z, "Z", true},          {Qt::Key_5, "5", true},
        {Qt::Key_Space, " ", true},     {Qt::Key_Return, "\r", true},    {Qt::Key_Escape, "\x1b", true},
        {Qt::Key_Adiaeresis, "ä", true}, {EuroKey, "€", true},           {ZheKey, "ж", true},
        {Qt::Key_Delete, "\x7f", false}, {Qt::Key_Left, "", false},      {Qt::Key_Down, "", false},
        {Qt::Key_F1, "", false},        {Qt::Key_F12, "", false},        {Qt::Key_Shift, "", false},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.key);
        // Show alone also loads a form that is not loaded. Both are shown every round, since the
        // key before may have closed the victory window.
        Form2.Show();
        frmAbout.Show();
        // The same key goes to each window in turn, so a key that closes the first is shown to
        // leave the second open.
        PressKey(WindowTitled("Form2"), key.key, key.text);
        EXPECT_EQ(Form2.IsLoaded(), !key.typesCharacter);
        PressKey(WindowTitled("About MyApp"), key.key, key.text);
        EXPECT_TRUE(frmAbout.IsLoaded());
    }
}

TEST_F(PictureWindows, BothOpenAtOnceAndEachClosesByItself) {
    Form2.Show();
    frmAbout.Show();
    ASSERT_TRUE(Form2.IsVisible() && frmAbout.IsVisible());

    ClickAt(WindowTitled("Form2"), QPoint(10, 10));
    EXPECT_FALSE(Form2.IsLoaded());
    EXPECT_TRUE(frmAbout.IsVisible());

    // Opened again so that the reverse order is tested too: About closes while the victory window
    // stays.
    Form2.Show();
    ClickAt(WindowTitled("About MyApp"), QPoint(10, 10));
    EXPECT_FALSE(frmAbout.IsLoaded());
    EXPECT_TRUE(Form2.IsVisible());
    EXPECT_TRUE(MainWindow().IsVisible());
}

}  // namespace
