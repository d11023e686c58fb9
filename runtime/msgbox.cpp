#include "runtime/msgbox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>

#include "runtime/app.h"
#include "runtime/qt_internal.h"
#include "runtime/testing.h"

namespace rt {
namespace {

constexpr int16_t ButtonSetMask = 0xF;  // the low bits of the style choose the buttons

// What a title bar takes besides its text: the window's icon and its three buttons, as
// openbox's default theme draws them.
constexpr int TitleBarControlsWidth = 120;

struct ButtonSet {
    QMessageBox::StandardButton first, second;
    int16_t firstAnswer, secondAnswer;
};

ButtonSet ButtonsFor(int16_t buttons) {
    switch (buttons & ButtonSetMask) {
        case vbOKCancel:
            return {QMessageBox::Ok, QMessageBox::Cancel, vbOK, vbCancel};
        case vbYesNo:
            return {QMessageBox::Yes, QMessageBox::No, vbYes, vbNo};
        default:
            return {QMessageBox::Ok, QMessageBox::NoButton, vbOK, vbOK};
    }
}

// Qt sizes a message box to its text and buttons, and leaves for the title only what its
// own subwindow title bars need, so a window manager's title bar cuts the title short. This
// box is never narrower than its whole title in the title bar's bold font, with room for the
// title bar's icon and buttons.
class Question : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // Qt sizes the box and centres it over its parent as it is shown: it grows about its centre.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QSize before = size();
        FitTitle();
        move(pos() - QPoint(width() - before.width(), height() - before.height()) / 2);
    }
    // Qt sizes it afresh, keeping its left edge, whenever its layout asks.
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest && isVisible()) FitTitle();
        return handled;
    }

private:
    void FitTitle() {
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        const int needed = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + TitleBarControlsWidth;
        if (width() < needed)
            setFixedSize(needed, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(needed) : height());
    }
};

}  // namespace

namespace detail {

std::unique_ptr<QMessageBox> MakeMsgBox(const std::string& prompt, int16_t buttons, const std::string& title) {
    const ButtonSet set = ButtonsFor(buttons);
    auto box = std::make_unique<Question>(MainWindowWidget());
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(QString::fromStdString(title.empty() ? AppTitle() : title));
    box->setText(QString::fromStdString(prompt));
    box->setTextFormat(Qt::PlainText);
    QAbstractButton* first = box->addButton(set.first);
    QAbstractButton* second = set.second == QMessageBox::NoButton ? nullptr : box->addButton(set.second);
    box->setDefaultButton(static_cast<QPushButton*>(first));
    box->setEscapeButton(second ? second : first);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

}  // namespace detail

int16_t MsgBox(const std::string& prompt, int16_t buttons, const std::string& title) {
    const ButtonSet set = ButtonsFor(buttons);
    int16_t scripted = 0;
    if (detail::AnswerByScript({prompt, buttons, title}, scripted))
        return scripted ? scripted : set.firstAnswer;

    const std::unique_ptr<QMessageBox> box = detail::MakeMsgBox(prompt, buttons, title);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    return clicked && box->standardButton(clicked) == set.second ? set.secondAnswer : set.firstAnswer;
}

}  // namespace rt
