#pragma once
// Inside the runtime only: the Qt side of forms, controls and pictures.
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "runtime/controls.h"
#include "runtime/picture.h"

namespace rt {

struct Picture::Impl {
    QImage image;  // RGB32
    mutable QPixmap pixmap;
    const QPixmap& Pixmap() const {
        if (pixmap.isNull() && !image.isNull()) pixmap = QPixmap::fromImage(image);
        return pixmap;
    }
};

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
    bool pressed_ = false;
};

namespace detail {

// Thrown by End in test mode to unwind the handler that ended the program.
struct ProgramEndedSignal {};

bool Ended();
bool TestMode();

// Runs one event handler of the program, unless the program has ended.
template <class F>
void Dispatch(F&& handler) {
    if (Ended()) return;
    try {
        handler();
    } catch (const ProgramEndedSignal&) {
    }
}

int16_t ButtonState(Qt::MouseButtons buttons);
int16_t ShiftState(Qt::KeyboardModifiers modifiers);
QWidget* MainWindowWidget();  // the program's first loaded form's window, or null

}  // namespace detail
}  // namespace rt
