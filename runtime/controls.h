#pragma once
// Controls of a form's stored layout: images, hidden picture boxes, labels and timers,
// and control arrays indexed from 1. Every control keeps its own properties, so they can
// be read and set whether or not its window is loaded; a loaded window mirrors them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/picture.h"

namespace rt {

class Form;

struct Rect {
    double Left = 0, Top = 0, Width = 0, Height = 0;  // twips
};

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    double Left() const { return place_.Left; }
    double Top() const { return place_.Top; }
    double Width() const { return place_.Width; }
    double Height() const { return place_.Height; }
    void SetLeft(double twips);
    void SetTop(double twips);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // The toolkit's side of the control; created on load, gone on unload.
    struct Widget;
    virtual void CreateWidget(void* parent) = 0;
    void DestroyWidget();

protected:
    Control(Form& owner, Rect place, bool visible);
    void SetSize(double width, double height);
    void Sync();  // pushes the properties to the widget, when there is one
    Widget* widget_ = nullptr;

private:
    Rect place_;
    bool visible_;
};

// Pointer events that a control may handle. A control without a handler still takes the
// events over its area: they do not pass to the window beneath.
struct PointerHandlers {
    std::function<void()> OnClick;
    std::function<void(int16_t Button, int16_t Shift, float X, float Y)> OnMouseMove;

    void RaiseClick();
    void RaiseMouseMove(int16_t Button, int16_t Shift, float X, float Y);  // X, Y control twips
};

// A control that shows a picture, drawn unscaled from its top-left corner.
class PictureControl : public Control {
public:
    const Picture& GetPicture() const { return picture_; }
    void SetPicture(const Picture& picture);
    void ClearPicture() { SetPicture(Picture()); }

    void CreateWidget(void* parent) override;

protected:
    PictureControl(Form& owner, Rect place, Picture picture, bool visible);

private:
    Picture picture_;
};

// An image control; without a picture it draws nothing but still takes pointer events
// over its area.
class Image : public PictureControl, public PointerHandlers {
public:
    Image(Form& owner, Rect place, Picture picture = {});
};

struct Font {
    std::string Name = "MS Sans Serif";  // the system's sans-serif stands in where it is missing
    double Size = 8.25;                  // points
    bool Bold = false;
};

// A label with a transparent background that sizes itself to its text.
class Label : public Control, public PointerHandlers {
public:
    Label(Form& owner, Rect place, std::string caption, Font font = {});
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    const Font& GetFont() const { return font_; }

    void CreateWidget(void* parent) override;

private:
    void FitToText();
    std::string caption_;
    Font font_;
};

// A picture box; this game's are never shown and only hold their pictures.
class PictureBox : public PictureControl {
public:
    PictureBox(Form& owner, Rect place, Picture picture, bool visible = false);
};

// Control arrays, indexed from 1. An index outside the array is a fault of the caller and
// stops the program with a message, rather than touching another control.
template <class T>
class ControlArray {
public:
    T& operator()(int index) const { return *items_.at(Checked(index) - 1); }
    int Count() const { return static_cast<int>(items_.size()); }

protected:
    int Checked(int index) const;
    std::vector<std::unique_ptr<T>> items_;
};

class ImageArray : public ControlArray<Image> {
public:
    // place(i) gives the stored place of item i.
    ImageArray(Form& owner, int count, const std::function<Rect(int index)>& place);
    std::function<void(int16_t Index)> OnClick;
    std::function<void(int16_t Index, int16_t Button, int16_t Shift, float X, float Y)> OnMouseMove;
};

class PictureBoxArray : public ControlArray<PictureBox> {
public:
    PictureBoxArray(Form& owner, int count, const std::function<Rect(int index)>& place,
                    const std::function<Picture(int index)>& picture);
};

// A timer: ticks every Interval milliseconds while it is enabled and its form is loaded.
// Enabling it starts the interval afresh.
class Timer {
public:
    Timer(Form& owner, int intervalMs, bool enabled);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }

    std::function<void()> OnTimer;
    void RaiseTimer();  // one tick, only while on: the toolkit calls it, and tests tick the timer with it

    struct Impl;
    void Start();  // called by the form on load and unload
    void Stop();

private:
    Form& owner_;
    int interval_;
    bool enabled_;
    std::unique_ptr<Impl> impl_;
};

void FailIndex(const char* what, int index, int count);

template <class T>
int ControlArray<T>::Checked(int index) const {
    if (index < 1 || index > Count()) FailIndex("control array", index, Count());
    return index;
}

}  // namespace rt
