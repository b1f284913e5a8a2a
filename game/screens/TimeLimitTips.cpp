/*
 * Builds and paints a modal notice whose single button ends the application. showOn() creates the
 * layer and hands it to a screen, which then owns it; init() adds the texts and the button and
 * claims the touches. The cover's darkness is applied only in draw(), apart from the node's own
 * opacity.
 */
#include "screens/TimeLimitTips.h"

#include "core/StringMgr.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/QuadBuilder.h"
#include "engine/scene/SpriteFrameCache.h"
#include "screens/CaptionedButton.h"
#include "screens/ScreenInput.h"

using namespace engine;

namespace {

constexpr uint8_t kCoverAlpha = 200;
constexpr const char* kFont = "Arial";
constexpr float kTextWidthShare = 0.9f;
constexpr float kCaptionWidthShare = 0.84f;

} // namespace

Ptr<TimeLimitTips> TimeLimitTips::create() {
    return makeInit<TimeLimitTips>();
}

// The returned pointer does not own the reminder: it is valid only while the screen keeps the
// child. Null means there was no screen or init() failed.
TimeLimitTips* TimeLimitTips::showOn(Node* screen) {
    if (!screen) return nullptr;
    auto tips = create();
    if (!tips) return nullptr;
    tips->setPosition(0, 0);
    screen->addChild(tips, kZOrder, kTag);
    return tips.get();
}

bool TimeLimitTips::init() {
    // The node stays fully opaque and only its fill is translucent: opacity cascades to children here,
    // and the notice and its button must not be dimmed with the cover.
    if (!initWithColor(Color4B(0, 0, 0, 255))) return false;
    Director* d = Director::getInstance();
    const Size vs = d->getVisibleSize();
    // Comes before the button sprites, which are looked up by frame name.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAtlas);

    StringMgr* strings = StringMgr::getInstance();
    auto title = Label::createWithSystemFont(strings->getValue("TimeLimitTitle"), kFont, 45);
    title->setPosition(0.5f * vs.width, 0.75f * vs.height);
    fitToWidth(title.get(), kTextWidthShare * vs.width);
    addChild(title);

    auto body = Label::createWithSystemFont(strings->getValue("TimeLimitText"), kFont, 30, Size(),
                                            TextHAlignment::Center);
    body->setPosition(0.5f * vs.width, 0.5f * vs.height);
    fitToWidth(body.get(), kTextWidthShare * vs.width);
    addChild(body);

    auto normal = Sprite::createWithSpriteFrameName("btn_03.png");
    auto pressed = Sprite::createWithSpriteFrameName("btn_03.png");
    auto disabled = Sprite::createWithSpriteFrameName("btn_02.png");
    // The menu runs the callback only for a touch released on the button, which is what quits.
    auto button =
        MenuItemSprite::create(normal, pressed, disabled, [](MenuItem*) { Director::getInstance()->end(); });
    button->setMainButton(true);
    const Size bs = button->getContentSize();
    auto caption = Label::createWithSystemFont(strings->getValue("TimeLimitOk"), kFont, 45);
    caption->setColor(Color3B(30, 24, 88));
    // Relative to the button's corner, because the caption is its child.
    caption->setPosition(0.5f * bs.width, 0.5f * bs.height);
    fitToWidth(caption.get(), kCaptionWidthShare * bs.width);
    button->addChild(caption);
    auto menu = Menu::createWithItem(button);
    menu->setPosition(0.5f * vs.width, 0.3f * vs.height);
    addChild(menu);
    // A plain pointer is enough, since the menu below this node keeps the button alive.
    button_ = button.get();

    // The menu is a child and lies above this node, so the button is offered a touch before this
    // claim takes it.
    claimAllTouches(this);
    return true;
}

void TimeLimitTips::draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    const Size& s = getContentSize();
    // The product is computed as int and so does not overflow eight bits. Full opacity gives 200;
    // a displayed opacity of 128 gives 25600 / 255, cut to 100.
    const auto alpha = static_cast<uint8_t>(displayedOpacity * kCoverAlpha / 255);
    addColoredQuad(queue, nodeToWorld, Rect(0, 0, s.width, s.height), Color4B(getColor(), alpha));
}
