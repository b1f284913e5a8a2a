/*
 * Keeps the pressed and enabled state of menu items and shows it by switching between child nodes.
 * The base class holds the flags, the hit test and the callback. The sprite version overrides the
 * state changes so that each one, like each image change, ends in updateImagesVisibility(), which
 * picks the node to show.
 */
#include "engine/scene/MenuItemSprite.h"

namespace engine {

bool MenuItem::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item (or its whole screen); keep it alive until the call returns.
    auto self = Ptr<MenuItem>::share(this);
    // Runs from a copy, since the callback may call setCallback() on this item and replace the
    // function being executed.
    Callback cb = callback_;
    cb(this);
}

// Tests in local space, so scale and rotation count: a 100x40 item at scale 2 is hit across 200x80
// world units.
bool MenuItem::containsWorldPoint(Vec2 world) const {
    const Vec2 local = convertToNodeSpace(world);
    const Size& s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

Ptr<MenuItemSprite> MenuItemSprite::create(Lent<Node> normal, Lent<Node> selected, Lent<Node> disabled,
                                           Callback callback) {
    Ptr<MenuItemSprite> item = makeInit<MenuItemSprite>();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(callback));
    return item;
}

Ptr<MenuItemSprite> MenuItemSprite::create(Lent<Node> normal, Lent<Node> selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

// Fills the slot before testing the old image against all three, so a match means another slot
// still uses it. A null image just empties the slot.
void MenuItemSprite::replaceImage(Ptr<Node>& slot, Node* image) {
    if (slot == image) return;
    Ptr<Node> old = std::move(slot);
    slot = Ptr<Node>::share(image);
    // An image shared between slots stays attached while another slot still uses it.
    if (old && old != normal_ && old != selected_ && old != disabled_) old->removeFromParent();
    if (image && image->getParent() != this) {
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
        addChild(image);
    }
}

void MenuItemSprite::setNormalImage(Lent<Node> image) {
    replaceImage(normal_, image);
    // Only the normal image sets the touch area; with none, the previous size stays.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Lent<Node> image) {
    replaceImage(selected_, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Lent<Node> image) {
    replaceImage(disabled_, image);
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

// Compares nodes, not slots: if normal and selected are the same node, both passes give it the
// same visibility. A disabled item without a disabled image shows the normal one, even while
// selected.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normal_.get();
    if (!isEnabled() && disabled_)
        shown = disabled_.get();
    else if (isEnabled() && isSelected() && selected_)
        shown = selected_.get();
    for (Node* n : {normal_.get(), selected_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
}

} // namespace engine
