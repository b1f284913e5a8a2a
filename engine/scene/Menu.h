#pragma once
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/MenuItemSprite.h"

#include <initializer_list>
#include <vector>

namespace engine {

/// Holds menu items and serves touches on them: a touch that begins on an enabled, visible item is
/// claimed (and swallowed), the item shows its selected look while the finger is on it, and its callback
/// runs when the touch ends inside it. Placed at the visible centre until positioned.
class Menu : public Node {
public:
    static Ptr<Menu> create();
    static Ptr<Menu> createWithItem(Lent<MenuItem> item);
    static Ptr<Menu> createWithArray(const std::vector<MenuItem*>& items);
    static Ptr<Menu> create(std::initializer_list<Lent<MenuItem>> items);
    bool init() override;

    /// Adds an item (items are the menu's children).
    void addItem(Lent<MenuItem> item) { addChild(item); }
    /// A disabled menu claims no touches.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void onExit() override;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();
    /// The front-most enabled, visible item under a world point.
    MenuItem* itemAt(Vec2 world) const;
    /// True when this menu and all its ancestors are visible.
    bool isShown() const;

    Ptr<EventListenerTouchOneByOne> listener_;
    Ptr<MenuItem> active_;
    bool enabled_ = true;
};

} // namespace engine
