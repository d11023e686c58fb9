#pragma once
// Menus: items in the form's menu bar, in the order they are made. An item whose parent is
// null stands in the menu bar; an item with items under it opens them. The caption's &
// marks the access key. The check mark belongs to the code: a click does not toggle it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class Form;

class MenuItem {
public:
    MenuItem(Form& owner, MenuItem* parent, std::string caption, bool checked = false);
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& Caption() const { return caption_; }
    MenuItem* Parent() const { return parent_; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);

    std::function<void()> OnClick;
    void RaiseClick();  // the player chose the item

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    Form& owner_;
    MenuItem* parent_;
    std::string caption_;
    bool checked_;
    std::unique_ptr<Impl> impl_;
};

// Menu items sharing one click handler, which receives the item's index (from 1).
class MenuItemArray {
public:
    MenuItemArray(Form& owner, MenuItem* parent, const std::vector<std::string>& captions,
                  int checkedIndex = 0);
    MenuItem& operator()(int index) const;
    int Count() const { return static_cast<int>(items_.size()); }
    std::function<void(int16_t Index)> OnClick;

private:
    std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace rt
