#pragma once
// Windows with a stored layout. A form is built from its layout when it is loaded, shown
// without blocking, and destroyed when it is unloaded; the object itself lives on, so a
// later load builds the window afresh. Places and sizes are in twips.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class Control;
class MenuItem;
class Timer;

enum class BorderStyle { None, FixedSingle };
enum class StartUpPosition { Manual, CenterOwner, CenterScreen };

struct FormLayout {
    std::string Caption;
    BorderStyle Border = BorderStyle::FixedSingle;
    bool MinButton = true;   // FixedSingle only; a borderless window has no buttons
    bool MaxButton = false;
    bool ShowInTaskbar = true;
    double ClientWidth = 0;  // twips
    double ClientHeight = 0;
    double Left = 0, Top = 0;  // used with StartUpPosition::Manual only
    // CenterOwner without an owner centres the window over the program's first form.
    StartUpPosition StartUp = StartUpPosition::CenterScreen;
    uint32_t BackColor = 0xFFFFFF;  // 0xRRGGBB
    std::string Picture;            // resource path of the background, drawn unscaled from top-left
    std::string Icon;               // resource path of the window icon; empty for none
};

// Mouse buttons and shift state, as pointer events deliver them.
inline constexpr int16_t vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4;
inline constexpr int16_t vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4;

class Form {
public:
    explicit Form(FormLayout layout);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Builds the window and its controls from the stored layout, then runs Form_Load.
    // Does nothing when the form is loaded already.
    void Load();
    // Loads the form if needed, then shows it without blocking and activates it.
    void Show();
    // Runs Form_Unload; unless it cancels, destroys the window. Does nothing, runs nothing,
    // when the form is not loaded. When no form of the program is left, the program ends.
    void Unload();

    bool IsLoaded() const;
    bool IsVisible() const;

    // Outer measures of the window, frame included, in twips.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;

    // Event entry points: the toolkit calls these, and tests drive the form through them.
    void RaiseClick();
    void RaiseMouseMove(int16_t Button, int16_t Shift, float X, float Y);  // X, Y client twips
    void RaiseKeyPress(int16_t KeyAscii);
    void RequestClose();  // the close button or the system menu's Close

    struct Impl;
    Impl* impl() const { return impl_.get(); }

protected:
    // Event handlers; a form overrides those it handles.
    virtual void Form_Load() {}
    virtual void Form_Unload(int16_t& Cancel) { (void)Cancel; }
    virtual void Form_Click() {}
    virtual void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }
    virtual void Form_KeyPress(int16_t& KeyAscii) { (void)KeyAscii; }

private:
    friend class Control;
    friend class MenuItem;
    friend class Timer;
    void AddControl(Control* control);
    void AddMenuItem(MenuItem* item);
    void AddTimer(Timer* timer);

    FormLayout layout_;
    std::vector<Control*> controls_;  // in z-order, the last on top
    std::vector<MenuItem*> menuItems_;
    std::vector<Timer*> timers_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
