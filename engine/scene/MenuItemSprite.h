#pragma once
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <functional>

namespace engine {

/// A pressable item of a Menu: tag, enabled flag and a callback that receives the item.
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;
    bool init() override;
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    /// Disabled items ignore touches and show their disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// The finger is on the item.
    virtual void selected();
    /// The finger left the item or was lifted.
    virtual void unselected();
    bool isSelected() const { return selected_; }
    /// Runs the callback (the menu calls it when a touch ends inside).
    virtual void activate();
    /// True when a world point lies on the item's content rectangle.
    bool containsWorldPoint(Vec2 world) const;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// A menu item shown by one of up to three nodes: normal, selected (while pressed) and disabled.
class MenuItemSprite : public MenuItem {
public:
    /// `selected` and `disabled` may be null (the normal image stands in) or the same node as `normal`.
    static Ptr<MenuItemSprite> create(Lent<Node> normal, Lent<Node> selected, Lent<Node> disabled,
                                      Callback callback);
    static Ptr<MenuItemSprite> create(Lent<Node> normal, Lent<Node> selected, Callback callback);
    void setNormalImage(Lent<Node> image);
    void setSelectedImage(Lent<Node> image);
    void setDisabledImage(Lent<Node> image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

private:
    void replaceImage(Ptr<Node>& slot, Node* image);
    void updateImagesVisibility();

    Ptr<Node> normal_, selected_, disabled_;
};

} // namespace engine
