/*
 * Turns touches into presses on menu items. init() registers a one-by-one touch listener whose
 * callbacks lead into onTouchBegan(), onTouchMoved(), onTouchEnded() and onTouchCancelled(). These
 * share active_, the pressed item: onTouchBegan() sets it and refuses further touches while it is
 * set, so one finger is served at a time. Ending, cancelling or onExit() clears it again.
 */
#include "engine/scene/Menu.h"

#include "engine/runtime/Director.h"

namespace engine {

Ptr<Menu> Menu::create() {
    return makeInit<Menu>();
}

Ptr<Menu> Menu::createWithItem(Lent<MenuItem> item) {
    return createWithArray({item});
}

Ptr<Menu> Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Ptr<Menu> m = create();
    for (MenuItem* i : items)
        if (i) m->addItem(i);
    return m;
}

Ptr<Menu> Menu::create(std::initializer_list<Lent<MenuItem>> items) {
    return createWithArray({items.begin(), items.end()});
}

bool Menu::init() {
    Director* d = Director::getInstance();
    const Size vs = d->getVisibleSize();
    const Vec2 vo = d->getVisibleOrigin();
    // With the anchor ignored, the position places the local origin: a visible area of 960x640 at
    // (0, 0) gives (480, 320), so an item left at (0, 0) sits at the centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(vs);
    setPosition(vo.x + vs.width / 2, vo.y + vs.height / 2);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    d->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

// Leaving mid-touch drops the press; a leftover active_ would make every later onTouchBegan()
// return false.
void Menu::onExit() {
    if (active_) active_->unselected();
    active_ = nullptr;
    Node::onExit();
}

bool Menu::isShown() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(Vec2 world) const {
    const auto& children = getChildren();
    // Children later in the list are drawn on top, so they are asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!enabled_ || active_ || !isShown()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    active_ = Ptr<MenuItem>::share(item);
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!active_) return;
    // An item disabled mid-touch counts as outside, so it loses its selected look here.
    const bool inside = active_->isEnabled() && active_->containsWorldPoint(touch->getLocation());
    if (inside && !active_->isSelected()) active_->selected();
    if (!inside && active_->isSelected()) active_->unselected();
}

void Menu::onTouchEnded(Touch* touch) {
    // Taken out of active_ before activate(), because the callback may remove the menu and so run
    // onExit(), which must not find this item still pressed.
    Ptr<MenuItem> item = std::move(active_);
    if (!item) return;
    item->unselected();
    if (item->isEnabled() && item->isVisible() && item->containsWorldPoint(touch->getLocation()))
        item->activate();
}

void Menu::onTouchCancelled() {
    if (active_) active_->unselected();
    active_ = nullptr;
}

} // namespace engine
