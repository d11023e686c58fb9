/*
 * Keeps each control's properties and mirrors them into Qt widgets that exist only between
 * CreateWidget and DestroyWidget. Setters store the value first and then update the widget if
 * there is one, so a widget made later starts from the stored state. Mouse events travel the other
 * way, from the widget through PointerHandlers and detail::Dispatch to the assigned handler, and
 * image arrays add the item's index on the way. Timers follow the same split: the enabled flag is
 * stored, and the Qt timer is started only while the form is loaded.
 */
#include "runtime/controls.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

#include "runtime/form.h"
#include "runtime/qt_internal.h"
#include "runtime/twips.h"

namespace rt {

// Must not return: ControlArray's Checked would go on to hand back the bad index. Index 0 in an
// array of 5 reports "index 0 outside 1..5".
void FailIndex(const char* what, int index, int count) {
    std::fprintf(stderr, "tov-pelko: %s index %d outside 1..%d\n", what, index, count);
    std::abort();
}

// ---- Control -----------------------------------------------------------------------------

Control::Control(Form& owner, Rect place, bool visible) : place_(place), visible_(visible) {
    owner.AddControl(this);
}

Control::~Control() {
    if (!detail::Exiting()) DestroyWidget();
}

void Control::DestroyWidget() {
    delete widget_;
    // Sync, SetPicture and the destructor all test or delete this pointer, so a stale one would be
    // used after the delete.
    widget_ = nullptr;
}

void Control::SetLeft(double twips) {
    place_.Left = twips;
    Sync();
}
void Control::SetTop(double twips) {
    place_.Top = twips;
    Sync();
}
void Control::SetVisible(bool visible) {
    visible_ = visible;
    Sync();
}
void Control::SetSize(double width, double height) {
    place_.Width = width;
    place_.Height = height;
    Sync();
}

void Control::Sync() {
    if (!widget_) return;
    widget_->setGeometry(ToPixels(place_.Left), ToPixels(place_.Top), ToPixels(place_.Width),
                         ToPixels(place_.Height));
    // Qt leaves a child hidden when it is added to a window already on screen, so visibility is
    // set explicitly even for a new widget.
    widget_->setVisible(visible_);
    widget_->update();
}

Control::Widget::Widget(QWidget* parent, Control& owner) : QWidget(parent), control(owner) {
    // Without tracking, Qt reports moves only while a button is held down.
    setMouseTracking(true);
}

void Control::Widget::mousePressEvent(QMouseEvent* event) {
    clicks_.Press(event);
    event->accept();
}

// Qt sends the second press of a double click as this event, not as a press, so clicks_ has to be
// told separately; the release after it comes as usual.
void Control::Widget::mouseDoubleClickEvent(QMouseEvent* event) {
    clicks_.DoubleClick();
    event->accept();
}

void Control::Widget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!clicks_.Release(event, rect())) return;
    // Control and PointerHandlers are unrelated bases, so this casts sideways through the whole
    // object: an Image or a Label is found, a PictureBox gives null and ignores the click.
    if (auto* handlers = dynamic_cast<PointerHandlers*>(&control)) handlers->RaiseClick();
}

void Control::Widget::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    const detail::PointerMove move = detail::MoveOf(event);
    if (auto* handlers = dynamic_cast<PointerHandlers*>(&control))
        handlers->RaiseMouseMove(move.Button, move.Shift, move.X, move.Y);
}

void Control::Widget::paintEvent(QPaintEvent*) {
    const auto* shows = dynamic_cast<const PictureControl*>(&control);
    if (!shows || shows->GetPicture().IsEmpty()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, shows->GetPicture().impl()->Pixmap());
}

void PointerHandlers::RaiseClick() {
    // Calling an empty std::function throws, so an unassigned handler is skipped here.
    if (OnClick) detail::Dispatch(OnClick);
}

void PointerHandlers::RaiseMouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    // The lambda borrows the arguments by reference, so it may run only before this call returns.
    if (OnMouseMove) detail::Dispatch([&] { OnMouseMove(Button, Shift, X, Y); });
}

// ---- Pictures ----------------------------------------------------------------------------

PictureControl::PictureControl(Form& owner, Rect place, Picture picture, bool visible)
    : Control(owner, place, visible), picture_(std::move(picture)) {}

void PictureControl::SetPicture(const Picture& picture) {
    picture_ = picture;
    // A repaint is enough: a new picture changes neither the control's size nor its place.
    if (widget_) widget_->update();
}

void PictureControl::CreateWidget(void* parent) {
    // The Qt parent would delete this child as well, so DestroyWidget has to come before the
    // parent's end, or widget_ would dangle.
    widget_ = new Widget(static_cast<QWidget*>(parent), *this);
    Sync();
}

Image::Image(Form& owner, Rect place, Picture picture) : PictureControl(owner, place, std::move(picture), true) {}

PictureBox::PictureBox(Form& owner, Rect place, Picture picture, bool visible)
    : PictureControl(owner, place, std::move(picture), visible) {}

// ---- Label -------------------------------------------------------------------------------

namespace {

constexpr double PointsPerInch = 72.0;
constexpr double LayoutDotsPerInch = 96.0;  // 15 twips to a pixel

// The stored font, or a sans-serif of the same narrow build where that family is missing
// (Arial's metrics come closest), else the system's own; sized in pixels so that the
// layout's measures hold whatever the screen's resolution.
QFont MakeFont(const Font& font) {
    QFont qt;
    qt.setFamilies({QString::fromStdString(font.Name), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                    QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                    QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    qt.setStyleHint(QFont::SansSerif);
    // 8.25 points give 8.25 * 96 / 72 = 11 pixels; adding 0.5 before the cast rounds to the
    // nearest, so 10 points, 13.33 pixels, become 13.
    qt.setPixelSize(static_cast<int>(font.Size * LayoutDotsPerInch / PointsPerInch + 0.5));
    qt.setBold(font.Bold);
    return qt;
}

// Made once for each stored font: a label's text changes at every move.
const QFont& QtFont(const Font& font) {
    // Never destroyed: fonts outlive the toolkit's font caches at the end of the process.
    static auto& made = *new std::map<std::tuple<std::string, double, bool>, QFont>;
    // The key holds every field MakeFont reads. A new Font field used there must join it, or
    // labels that differ only in that field would share a font.
    const auto key = std::make_tuple(font.Name, font.Size, font.Bold);
    auto found = made.find(key);
    if (found == made.end()) found = made.emplace(key, MakeFont(font)).first;
    // The reference stays valid as more fonts are added, since a std::map never moves its
    // elements.
    return found->second;
}

class LabelWidget : public Control::Widget {
public:
    LabelWidget(QWidget* parent, Label& label) : Widget(parent, label), label_(label) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The same font FitToText measures with; another would clip the text or leave the widget
        // too wide.
        painter.setFont(QtFont(label_.GetFont()));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QString::fromStdString(label_.Caption()));
    }

private:
    Label& label_;
};

}  // namespace

Label::Label(Form& owner, Rect place, std::string caption, Font font)
    : Control(owner, place, true), caption_(std::move(caption)), font_(std::move(font)) {}

void Label::SetCaption(const std::string& caption) {
    caption_ = caption;
    FitToText();
}

void Label::FitToText() {
    // Font metrics need the running application. Without one the label keeps its present size, and
    // CreateWidget fits it later.
    if (!QGuiApplication::instance()) return;
    const QFontMetrics metrics(QtFont(font_));
    const QString text = QString::fromStdString(caption_);
    // Replaces the stored width and height, and through Sync resizes the widget too. Left and top
    // stay, so the text grows to the right and down.
    SetSize(ToTwips(metrics.horizontalAdvance(text)), ToTwips(metrics.height()));
}

void Label::CreateWidget(void* parent) {
    widget_ = new LabelWidget(static_cast<QWidget*>(parent), *this);
    widget_->setAttribute(Qt::WA_TranslucentBackground);
    FitToText();
    Sync();
}

// ---- Arrays ------------------------------------------------------------------------------

ImageArray::ImageArray(Form& owner, int count, const std::function<Rect(int index)>& place) {
    for (int index = 1; index <= count; ++index) {
        auto image = std::make_unique<Image>(owner, place(index));
        const auto i = static_cast<int16_t>(index);
        // The lambdas hold the array's address, so the array must stay where it was built. They
        // look up its own OnClick and OnMouseMove at each event, so those can be assigned or
        // changed after construction.
        image->OnClick = [this, i] {
            if (OnClick) OnClick(i);
        };
        image->OnMouseMove = [this, i](int16_t Button, int16_t Shift, float X, float Y) {
            if (OnMouseMove) OnMouseMove(i, Button, Shift, X, Y);
        };
        items_.push_back(std::move(image));
    }
}

PictureBoxArray::PictureBoxArray(Form& owner, int count, const std::function<Rect(int index)>& place,
                                 const std::function<Picture(int index)>& picture) {
    // Items go in by ascending index, so place(3) ends up in items_[2], where operator()(3) looks
    // for it.
    for (int index = 1; index <= count; ++index)
        items_.push_back(std::make_unique<PictureBox>(owner, place(index), picture(index)));
}

// ---- Timer -------------------------------------------------------------------------------

struct Timer::Impl {
    QTimer timer;
};

Timer::Timer(Form& owner, int intervalMs, bool enabled)
    : owner_(owner), interval_(intervalMs), enabled_(enabled), impl_(std::make_unique<Impl>()) {
    owner.AddTimer(this);
    impl_->timer.setInterval(interval_);
    // Qt's default coarse timer may stray by about 5 percent, some 5 ms on a 100 ms interval.
    impl_->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&impl_->timer, &QTimer::timeout, [this] { RaiseTimer(); });
}

// At the end of the process the toolkit's timer is left to go with it.
Timer::~Timer() {
    if (detail::Exiting()) static_cast<void>(impl_.release());
}

void Timer::SetEnabled(bool enabled) {
    // Stored before Start, which reads it. On an unloaded form only the flag changes, and the
    // form's own Start on load acts on it.
    enabled_ = enabled;
    if (enabled_) Start();
    else Stop();
}

void Timer::Start() {
    // Starting a QTimer that already runs restarts its interval.
    if (enabled_ && owner_.IsLoaded()) impl_->timer.start();
}

// Leaves enabled_ as it is, so a timer stopped by an unload runs again at the next load.
void Timer::Stop() { impl_->timer.stop(); }

void Timer::RaiseTimer() {
    // Only a timer that is on ticks, as the toolkit's does.
    if (enabled_ && OnTimer) detail::Dispatch(OnTimer);
}

}  // namespace rt
