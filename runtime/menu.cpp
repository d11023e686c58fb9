/*
 * Gives menu items their Qt side and carries clicks back to the program. An item joins its form
 * when constructed; BuildMenuBar later walks a list of items, makes a submenu or an action for
 * each and leaves a pointer to it in the item. From then on SetChecked updates the stored mark and
 * the action together, and a triggered action reaches OnClick through RaiseClick.
 */
#include "runtime/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>

#include "runtime/controls.h"
#include "runtime/form.h"
#include "runtime/qt_internal.h"

namespace rt {

struct MenuItem::Impl {
    // Null until the menu bar is built and again once Qt deletes the action; SetChecked then only
    // stores the mark, which the next build applies.
    QPointer<QAction> action;  // the item's entry in its menu or in the menu bar
};

MenuItem::MenuItem(Form& owner, MenuItem* parent, std::string caption, bool checked)
    : owner_(owner), parent_(parent), caption_(std::move(caption)), checked_(checked),
      impl_(std::make_unique<Impl>()) {
    owner.AddMenuItem(this);
}

// Defined here because destroying impl_ needs the complete Impl.
MenuItem::~MenuItem() = default;

// Only a checked item is checkable, so an unchecked one shows no empty box.
static void ShowCheck(QAction* action, bool checked) {
    action->setCheckable(checked);
    action->setChecked(checked);
}

void MenuItem::SetChecked(bool checked) {
    checked_ = checked;
    if (impl_->action) ShowCheck(impl_->action, checked_);
}

void MenuItem::RaiseClick() {
    if (OnClick) detail::Dispatch(OnClick);
}

void BuildMenuBar(QMenuBar* bar, const std::vector<MenuItem*>& items) {
    auto hasItems = [&](const MenuItem* item) {
        return std::any_of(items.begin(), items.end(), [item](const MenuItem* i) { return i->Parent() == item; });
    };
    // Items come parents first, in menu order.
    std::vector<std::pair<const MenuItem*, QMenu*>> menus;
    // Finds only menus made earlier in the walk: a child listed before its parent would get null
    // and land in the menu bar.
    auto menuOf = [&](const MenuItem* item) -> QMenu* {
        for (auto& [owner, menu] : menus)
            if (owner == item) return menu;
        return nullptr;
    };
    for (MenuItem* item : items) {
        const QString caption = QString::fromStdString(item->Caption());
        QMenu* parentMenu = item->Parent() ? menuOf(item->Parent()) : nullptr;
        QAction* action = nullptr;
        if (hasItems(item)) {
            QMenu* menu = parentMenu ? parentMenu->addMenu(caption) : bar->addMenu(caption);
            menus.emplace_back(item, menu);
            action = menu->menuAction();
        } else {
            action = parentMenu ? parentMenu->addAction(caption) : bar->addAction(caption);
            ShowCheck(action, item->Checked());
            // With the action as context, the connection ends when the action is deleted; the item
            // must live at least that long.
            QObject::connect(action, &QAction::triggered, action, [item, action] {
                // The mark is the code's: undo the toolkit's own toggle before the handler runs.
                ShowCheck(action, item->Checked());
                item->RaiseClick();
            });
        }
        item->impl()->action = action;
    }
}

MenuItemArray::MenuItemArray(Form& owner, MenuItem* parent, const std::vector<std::string>& captions,
                             int checkedIndex) {
    for (size_t n = 0; n < captions.size(); ++n) {
        // Indexes start at 1, so the default checkedIndex of 0 checks nothing, while 2 checks the
        // second caption.
        const auto index = static_cast<int16_t>(n + 1);
        auto item = std::make_unique<MenuItem>(owner, parent, captions[n], index == checkedIndex);
        // Reads the array's OnClick at click time, so it may be set after construction; the array
        // must stay at its address.
        item->OnClick = [this, index] {
            if (OnClick) OnClick(index);
        };
        items_.push_back(std::move(item));
    }
}

MenuItem& MenuItemArray::operator()(int index) const {
    if (index < 1 || index > Count()) FailIndex("menu array", index, Count());
    return *items_[static_cast<size_t>(index - 1)];
}

}  // namespace rt
