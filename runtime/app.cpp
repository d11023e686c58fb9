#include "runtime/app.h"

#include <QApplication>
#include <QIcon>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>

#ifdef TOVPELKO_FIRST_FRAME_PROBE
#include "runtime/first_frame.h"
#endif
#include "runtime/qt_internal.h"
#include "runtime/registry.h"
#include "runtime/shell.h"
#include "runtime/sound.h"
#include "runtime/testing.h"

namespace rt {
namespace {

// The toolkit lives until the process ends: it keeps a reference to its argument count,
// and tearing it down after main has returned would outlive what it refers to.
int applicationArgc = 0;

bool exiting = false;
void MarkExiting() { exiting = true; }

void CreateApplication(int& argc, char** argv) {
    applicationArgc = argc;
    new QApplication(applicationArgc, argv);
    argc = applicationArgc;
    // Registered after the program's global forms were made, so it runs before they are
    // destroyed, whoever calls exit: the xcb plugin calls it on a lost display, when the
    // toolkit's own statics may be gone already.
    std::atexit(MarkExiting);
}

bool testMode = false;
bool ended = false;

const char* const NoDisplayMessage =
    "tov-pelko: cannot open a window: no X display is reachable (set DISPLAY, or run it "
    "from a desktop session)";

// While the toolkit starts, a fatal toolkit message means there is no display to open
// windows on: say so in one line and stop, instead of a dump of toolkit warnings.
void StartUpMessages(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;
    std::fprintf(stderr, "%s\n", NoDisplayMessage);
    std::fflush(stderr);
    std::_Exit(1);
}

bool DisplayNamed() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string(platform).rfind("xcb", 0) != 0) return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (platform == nullptr && wayland && *wayland);
}

}  // namespace

namespace detail {

bool Ended() { return ended; }

bool Exiting() { return exiting; }

void FramePainted() {
    static bool painted = false;
    if (painted) return;
    painted = true;
#ifdef TOVPELKO_FIRST_FRAME_PROBE
    ReportFirstFrame();  // the benchmark build's only: the shipped game reads no environment of its own
#endif
    // The suites keep off the audio server: those that listen set a player of their own.
    if (!testMode) StartSoundPlayer();
}

}  // namespace detail

bool StartApplication(int& argc, char** argv, const std::string& title, const std::string& version,
                      const std::string& organisation, const std::string& iconResource) {
    if (!DisplayNamed()) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage);
        return false;
    }
    qInstallMessageHandler(StartUpMessages);
    CreateApplication(argc, argv);
    qInstallMessageHandler(nullptr);

    QApplication::setApplicationName(QString::fromStdString(title));
    QApplication::setApplicationVersion(QString::fromStdString(version));
    QApplication::setOrganizationName(QString::fromStdString(organisation));
    if (!iconResource.empty()) QApplication::setWindowIcon(QIcon(QString::fromStdString(iconResource)));
    // The program ends when its last form is unloaded, or by End; not by Qt's own rule.
    QApplication::setQuitOnLastWindowClosed(false);
    return true;
}

int RunEventLoop() { return QApplication::exec(); }

void DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // A handler that ran here ended the program: the interrupted one must not go on.
    if (ended) throw detail::ProgramEndedSignal{};
}

void End() {
    ended = true;
    if (testMode) throw detail::ProgramEndedSignal{};
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

std::string AppTitle() { return QCoreApplication::applicationName().toStdString(); }

namespace testing {

namespace {
std::function<int16_t(const MsgBoxCall&)> msgBoxAnswerer;
std::vector<MsgBoxCall> msgBoxCalls;
}  // namespace

// The offscreen platform's notes on what it cannot do say nothing about the game.
void TestMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")) || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    if (type == QtFatalMsg) std::abort();
    (void)context;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void StartTestApplication(int& argc, char** argv) {
    testMode = true;
    qInstallMessageHandler(TestMessages);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CreateApplication(argc, argv);
    QApplication::setApplicationName("Tov Pelko");
    QApplication::setQuitOnLastWindowClosed(false);
}

void SetMsgBoxAnswerer(std::function<int16_t(const MsgBoxCall&)> answerer) {
    msgBoxAnswerer = std::move(answerer);
}
const std::vector<MsgBoxCall>& MsgBoxCalls() { return msgBoxCalls; }

void Post(std::function<void()> event) {
    QMetaObject::invokeMethod(
        qApp, [event = std::move(event)] { detail::Dispatch(event); }, Qt::QueuedConnection);
}

bool ProgramEnded() { return ended; }

void Reset() {
    QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ended = false;
    msgBoxAnswerer = nullptr;
    msgBoxCalls.clear();
    SetSoundPlayer(nullptr);
    ClearRegistry();
    SetLauncher(nullptr);
}

}  // namespace testing

namespace detail {

bool AnswerByScript(const testing::MsgBoxCall& call, int16_t& answer) {
    if (!testMode) return false;
    testing::msgBoxCalls.push_back(call);
    answer = testing::msgBoxAnswerer ? testing::msgBoxAnswerer(call) : 0;
    return true;
}

}  // namespace detail
}  // namespace rt
