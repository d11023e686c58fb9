#include "runtime/msgbox.h"

#include <QMessageBox>
#include <QPushButton>

#include "runtime/app.h"
#include "runtime/qt_internal.h"
#include "runtime/testing.h"

namespace rt {
namespace {

constexpr int16_t ButtonSetMask = 0xF;  // the low bits of the style choose the buttons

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

}  // namespace

int16_t MsgBox(const std::string& prompt, int16_t buttons, const std::string& title) {
    const ButtonSet set = ButtonsFor(buttons);
    int16_t scripted = 0;
    if (detail::AnswerByScript({prompt, buttons, title}, scripted))
        return scripted ? scripted : set.firstAnswer;

    QMessageBox box(detail::MainWindowWidget());
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(QString::fromStdString(title.empty() ? AppTitle() : title));
    box.setText(QString::fromStdString(prompt));
    box.setTextFormat(Qt::PlainText);
    QAbstractButton* first = box.addButton(set.first);
    QAbstractButton* second = set.second == QMessageBox::NoButton ? nullptr : box.addButton(set.second);
    box.setDefaultButton(static_cast<QPushButton*>(first));
    box.setEscapeButton(second ? second : first);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return box.clickedButton() == second && second ? set.secondAnswer : set.firstAnswer;
}

}  // namespace rt
