#include "screens/TimeLimitTips.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/QuadBuilder.h"
#include "engine/scene/SpriteFrameCache.h"
#include "screens/ScreenInput.h"

using namespace engine;

namespace {

constexpr uint8_t kCoverAlpha = 200;
constexpr const char* kFont = "Arial";
constexpr const char* kTitle = "游戏健康提醒";
constexpr const char* kBody =
    "今日游戏时间已达上限，为了您的健康，\n\n我们将强制关闭游戏。\n\n理性游戏，享受健康生活";
constexpr const char* kCaption = "知道了";

} // namespace

Ptr<TimeLimitTips> TimeLimitTips::create() {
    return makeInit<TimeLimitTips>();
}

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
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAtlas);

    auto title = Label::createWithSystemFont(kTitle, kFont, 45);
    title->setPosition(0.5f * vs.width, 0.75f * vs.height);
    addChild(title);

    auto body = Label::createWithSystemFont(kBody, kFont, 30, Size(), TextHAlignment::Center);
    body->setPosition(0.5f * vs.width, 0.5f * vs.height);
    addChild(body);

    auto normal = Sprite::createWithSpriteFrameName("btn_03.png");
    auto pressed = Sprite::createWithSpriteFrameName("btn_03.png");
    auto disabled = Sprite::createWithSpriteFrameName("btn_02.png");
    // The menu runs the callback only for a touch released on the button, which is what quits.
    auto button =
        MenuItemSprite::create(normal, pressed, disabled, [](MenuItem*) { Director::getInstance()->end(); });
    const Size bs = button->getContentSize();
    auto caption = Label::createWithSystemFont(kCaption, kFont, 45);
    caption->setColor(Color3B(30, 24, 88));
    caption->setPosition(0.5f * bs.width, 0.5f * bs.height);
    button->addChild(caption);
    auto menu = Menu::createWithItem(button);
    menu->setPosition(0.5f * vs.width, 0.3f * vs.height);
    addChild(menu);
    button_ = button.get();

    claimAllTouches(this);
    return true;
}

void TimeLimitTips::draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    const Size& s = getContentSize();
    const auto alpha = static_cast<uint8_t>(displayedOpacity * kCoverAlpha / 255);
    addColoredQuad(queue, nodeToWorld, Rect(0, 0, s.width, s.height), Color4B(getColor(), alpha));
}
