#pragma once
// Inside the runtime only: the Qt side of forms, controls and pictures.
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include <memory>
#include <string>

#include "runtime/controls.h"
#include "runtime/picture.h"

class QMessageBox;

namespace rt {

namespace testing {
struct MsgBoxCall;
}

struct Picture::Impl {
    QImage image;  // RGB32
    mutable QPixmap pixmap;
    const QPixmap& Pixmap() const {
        if (pixmap.isNull() && !image.isNull()) pixmap = QPixmap::fromImage(image);
        return pixmap;
    }
};

namespace detail {

// A press and a release of the left button over one widget make a click; the second
// press of a double click makes none.
class ClickTracker {
public:
    void Press(const QMouseEvent* event) { pressed_ = event->button() == Qt::LeftButton; }
    void DoubleClick() { pressed_ = false; }
    bool Release(const QMouseEvent* event, const QRect& area) {
        const bool click = pressed_ && event->button() == Qt::LeftButton && area.contains(event->position().toPoint());
        pressed_ = false;
        return click;
    }

private:
    bool pressed_ = false;
};

// What a mouse move delivers: the buttons held, the shift state, and the position in
// twips from the widget's top-left corner.
struct PointerMove {
    int16_t Button, Shift;
    float X, Y;
};
PointerMove MoveOf(const QMouseEvent* event);

}  // namespace detail

// The widget of a control: takes every pointer event over its area, so none passes to the
// window beneath, and turns a press and release of the left button into a click.
struct Control::Widget : QWidget {
    explicit Widget(QWidget* parent, Control& control);
    Control& control;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    detail::ClickTracker clicks_;
};

namespace detail {

// Thrown by End in test mode to unwind the handler that ended the program.
struct ProgramEndedSignal {};

bool Ended();

// True once the process is on its way out through exit: the toolkit may be half torn down,
// so destructors leave their toolkit objects alone, to go with the process.
bool Exiting();

// Runs one event handler of the program, unless the program has ended.
template <class F>
void Dispatch(F&& handler) {
    if (Ended()) return;
    try {
        handler();
    } catch (const ProgramEndedSignal&) {
    }
}

QWidget* MainWindowWidget();  // the program's first loaded form's window, or null

// The question MsgBox asks, built but not yet shown: its text, title, buttons, default and
// Escape answer; it takes its width for the whole title when it is shown.
std::unique_ptr<QMessageBox> MakeMsgBox(const std::string& prompt, int16_t buttons, const std::string& title);

// Called by every paint of a form. After the first frame, out of test mode, the audio
// player is loaded and reaches for the server, off the start-up path.
void FramePainted();

// In test mode, records the question and gives the scripted answer (0 for none): true. Out
// of test mode, false: the box is to be shown.
bool AnswerByScript(const testing::MsgBoxCall& call, int16_t& answer);

}  // namespace detail
}  // namespace rt
