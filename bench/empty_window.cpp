// The yardstick for start-up time and memory: an empty Qt 6 window with a menu bar, the
// same kind of window as the game's, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>

#include "runtime/first_frame.h"

namespace {

class Client : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::white);
        rt::ReportFirstFrame();
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Empty window");
    window.menuBar()->addMenu("&Menu")->addAction("&Item");
    auto* client = new Client;
    client->setFixedSize(615, 398);
    window.setCentralWidget(client);
    window.show();
    return app.exec();
}
