#include "runtime/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "runtime/app.h"
#include "runtime/controls.h"
#include "runtime/menu.h"
#include "runtime/qt_internal.h"
#include "runtime/twips.h"

namespace rt {
namespace {

// The forms loaded, in the order they were loaded. Never destroyed: forms that are globals
// leave it at the end of the process, in no set order.
std::vector<Form*>& loadedForms = *new std::vector<Form*>;

// How long after showing a window the frame is known, so a centred window can be put
// right once its real outer size is there.
constexpr int FrameSettleMs = 60;

}  // namespace

void BuildMenuBar(QMenuBar* bar, const std::vector<MenuItem*>& items);

namespace detail {

PointerMove MoveOf(const QMouseEvent* event) {
    const Qt::MouseButtons buttons = event->buttons();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    PointerMove move{0, 0, static_cast<float>(ToTwips(event->position().x())),
                     static_cast<float>(ToTwips(event->position().y()))};
    if (buttons & Qt::LeftButton) move.Button |= vbLeftButton;
    if (buttons & Qt::RightButton) move.Button |= vbRightButton;
    if (buttons & Qt::MiddleButton) move.Button |= vbMiddleButton;
    if (modifiers & Qt::ShiftModifier) move.Shift |= vbShiftMask;
    if (modifiers & Qt::ControlModifier) move.Shift |= vbCtrlMask;
    if (modifiers & Qt::AltModifier) move.Shift |= vbAltMask;
    return move;
}

}  // namespace detail

// The client area: paints the back colour and the picture, and takes the pointer events
// that no control covers.
class ClientArea : public QWidget {
public:
    ClientArea(QWidget* parent, Form& form, Picture background, QColor back)
        : QWidget(parent), form_(form), background_(std::move(background)), back_(back) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), back_);
        if (!background_.IsEmpty()) painter.drawPixmap(0, 0, background_.impl()->Pixmap());
        detail::FramePainted();
    }
    void mousePressEvent(QMouseEvent* event) override { clicks_.Press(event); }
    void mouseDoubleClickEvent(QMouseEvent*) override { clicks_.DoubleClick(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (clicks_.Release(event, rect())) form_.RaiseClick();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const detail::PointerMove move = detail::MoveOf(event);
        form_.RaiseMouseMove(move.Button, move.Shift, move.X, move.Y);
    }

private:
    Form& form_;
    Picture background_;
    QColor back_;
    detail::ClickTracker clicks_;
};

class FormWindow : public QMainWindow {
public:
    FormWindow(Form& form, Qt::WindowFlags flags) : QMainWindow(nullptr, flags), form_(form) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        // The form decides: its unload handler runs, and it destroys the window itself.
        event->ignore();
        form_.RequestClose();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Only keys that type a character reach the form, as the character's 8-bit code, and
        // one without an 8-bit code as a question mark; Delete and the other control
        // characters past the ASCII ones type nothing. With Alt held a letter is the menus'
        // access key, not typing.
        constexpr char16_t DeleteChar = 0x7F, FirstLatin1Char = 0xA0, LastLatin1Char = 0xFF;
        constexpr int16_t Unmapped = '?';
        const QString text = event->text();
        if (event->modifiers() & Qt::AltModifier) return;
        const char16_t first = text.isEmpty() ? 0 : text.at(0).unicode();
        if (first == 0 || (first >= DeleteChar && first < FirstLatin1Char)) return;
        form_.RaiseKeyPress(first > LastLatin1Char ? Unmapped : static_cast<int16_t>(first));
    }

private:
    Form& form_;
};

struct Form::Impl {
    QPointer<FormWindow> window;
};

Form::Form(FormLayout layout) : layout_(std::move(layout)), impl_(std::make_unique<Impl>()) {}

// The window may be in the middle of its own event, or the process past main: it goes
// from the screen now, and the event loop, if there is one still, destroys it.
static void Discard(QWidget* window) {
    window->hide();
    window->deleteLater();
}

// The controls, members of the derived form, are gone by now and took their widgets along.
Form::~Form() {
    std::erase(loadedForms, this);
    if (impl_->window && !detail::Exiting()) Discard(impl_->window);
}

void Form::AddControl(Control* control) { controls_.push_back(control); }
void Form::AddMenuItem(MenuItem* item) { menuItems_.push_back(item); }
void Form::AddTimer(Timer* timer) { timers_.push_back(timer); }

bool Form::IsLoaded() const { return !impl_->window.isNull(); }
bool Form::IsVisible() const { return IsLoaded() && impl_->window->isVisible(); }

// A window without an icon of its own would carry the program's icon, or the toolkit's
// generic one: it gets an icon of clear pixels, the nearest to none that the toolkit allows.
static QIcon NoIcon() {
    constexpr int Size = 16;
    QPixmap clear(Size, Size);
    clear.fill(Qt::transparent);
    return QIcon(clear);
}

void Form::Load() {
    if (IsLoaded()) return;
    Qt::WindowFlags flags = Qt::Window;
    if (layout_.Border == BorderStyle::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint;
        if (layout_.MinButton) flags |= Qt::WindowMinimizeButtonHint;
        if (layout_.MaxButton) flags |= Qt::WindowMaximizeButtonHint;
    }
    if (!layout_.ShowInTaskbar) flags |= Qt::Tool;

    auto* window = new FormWindow(*this, flags);
    window->setWindowTitle(QString::fromStdString(layout_.Caption));
    window->setWindowIcon(layout_.Icon.empty() ? NoIcon() : QIcon(QString::fromStdString(layout_.Icon)));
    impl_->window = window;
    auto* client = new ClientArea(window, *this, Picture::FromResource(layout_.Picture),
                                  QColor::fromRgb(layout_.BackColor));
    client->setFixedSize(ToPixels(layout_.ClientWidth), ToPixels(layout_.ClientHeight));
    window->setCentralWidget(client);
    if (!menuItems_.empty()) BuildMenuBar(window->menuBar(), menuItems_);
    // A fixed border: the window keeps the size of its client area and menu bar.
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);

    for (Control* control : controls_) control->CreateWidget(client);
    loadedForms.push_back(this);
    for (Timer* timer : timers_) timer->Start();
    Form_Load();
}

// A window that the screen cannot hold whole starts at the top-left corner of the screen's
// free area instead, with its title bar and menus in reach.
static void CentreOver(QWidget* window, const QRect& area, const QRect& screen) {
    const QRect frame = window->frameGeometry();
    if (frame.width() > screen.width() || frame.height() > screen.height()) {
        window->move(screen.topLeft());
        return;
    }
    window->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2) + QPoint(1, 1));
}

// The screen's free area: without task bars and docks.
static QRect ScreenArea(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

static QRect StartUpArea(const FormLayout& layout, const QWidget* window) {
    if (layout.StartUp == StartUpPosition::CenterOwner) {
        if (QWidget* main = detail::MainWindowWidget(); main && main != window && main->isVisible())
            return main->frameGeometry();
    }
    return ScreenArea(window);
}

void Form::Show() {
    Load();
    if (!IsLoaded()) return;
    FormWindow* window = impl_->window;
    if (!window->isVisible()) {
        window->adjustSize();
        if (layout_.StartUp == StartUpPosition::Manual) {
            window->move(ToPixels(layout_.Left), ToPixels(layout_.Top));
        } else {
            const QRect area = StartUpArea(layout_, window), screen = ScreenArea(window);
            CentreOver(window, area, screen);
            // The window manager adds its frame once the window is mapped; centre it again
            // with its real outer size.
            QTimer::singleShot(FrameSettleMs, window, [window, area, screen] { CentreOver(window, area, screen); });
        }
    }
    window->show();
    // Raising and activating are the window manager's business; the offscreen test platform
    // has none.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        window->raise();
        window->activateWindow();
    }
}

void Form::Unload() {
    if (!IsLoaded()) return;
    int16_t cancel = 0;
    Form_Unload(cancel);
    if (cancel != 0 || !IsLoaded()) return;

    for (Timer* timer : timers_) timer->Stop();
    for (Control* control : controls_) control->DestroyWidget();
    Discard(impl_->window);
    impl_->window = nullptr;
    std::erase(loadedForms, this);
    if (loadedForms.empty()) End();
}

double Form::Left() const { return IsLoaded() ? ToTwips(impl_->window->frameGeometry().x()) : layout_.Left; }
double Form::Top() const { return IsLoaded() ? ToTwips(impl_->window->frameGeometry().y()) : layout_.Top; }
double Form::Width() const {
    return IsLoaded() ? ToTwips(impl_->window->frameGeometry().width()) : layout_.ClientWidth;
}
double Form::Height() const {
    return IsLoaded() ? ToTwips(impl_->window->frameGeometry().height()) : layout_.ClientHeight;
}

void Form::RaiseClick() {
    if (IsLoaded()) detail::Dispatch([this] { Form_Click(); });
}
void Form::RaiseMouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    if (IsLoaded()) detail::Dispatch([&] { Form_MouseMove(Button, Shift, X, Y); });
}
void Form::RaiseKeyPress(int16_t KeyAscii) {
    if (IsLoaded()) detail::Dispatch([&] { Form_KeyPress(KeyAscii); });
}
void Form::RequestClose() {
    if (IsLoaded()) detail::Dispatch([this] { Unload(); });
}

namespace detail {
QWidget* MainWindowWidget() { return loadedForms.empty() ? nullptr : loadedForms.front()->impl()->window.data(); }
}  // namespace detail

}  // namespace rt
