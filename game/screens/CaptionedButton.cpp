/*
 * Builds captions, captioned buttons and a dialog close button for the screens. The texts here all
 * come from arialLabel: captionedSprite centres one on a frame and shrinks it with fitToWidth,
 * captionedButton does so for both button states, and addTextRim puts recoloured copies behind an
 * existing label. The helpers that take a label do nothing on null, while addDialogCloseButton
 * needs a real panel.
 */
#include "screens/CaptionedButton.h"

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
constexpr float kCaptionWidthShare = 0.84f;
} // namespace

Ptr<Label> arialLabel(const std::string& text, float fontSize, const Color3B& color) {
    auto label = Label::createWithSystemFont(text, "Arial", fontSize, Size(), TextHAlignment::Center,
                                             TextVAlignment::Center);
    if (label) label->setColor(color);
    return label;
}

// The copies become children of the label and so move and scale with it, but they take the text it
// has now; a later text change would leave the old rim. Diagonals use 0.7, close to 1 over the
// square root of 2, so that all directions reach about equally far: width 2 gives 1.4 points on
// each axis.
void addTextRim(Label* label, const Color3B& color, float width) {
    if (!label) return;
    const Size size = label->getContentSize();
    const Vec2 centre(0.5f * size.width, 0.5f * size.height);
    const Vec2 offsets[] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                            {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
    for (const Vec2& d : offsets) {
        auto copy = arialLabel(label->getString(), label->getSystemFontSize(), color);
        if (!copy) return;
        copy->setPosition(centre + d * width);
        label->addChild(copy, -1);
    }
}

void fitToWidth(Label* label, float maxWidth) {
    if (!label) return;
    const float width = label->getContentSize().width;
    // The scale is set outright, not multiplied into an earlier one: a 115-point text with a limit
    // of 92 gets 0.8. A limit of zero or less is ignored, which avoids a zero or mirrored scale.
    if (width > maxWidth && maxWidth > 0) label->setScale(maxWidth / width);
}

Ptr<Sprite> captionedSprite(const std::string& frame, const std::string& text, float fontSize,
                            const Color3B& color) {
    auto sprite = Sprite::createWithSpriteFrameName(frame);
    if (text.empty()) return sprite;
    if (auto caption = arialLabel(text, fontSize, color)) {
        const Size s = sprite->getContentSize();
        caption->setPosition(0.5f * s.width, 0.5f * s.height);
        // a caption keeps clear of the button's rounded ends in either language
        fitToWidth(caption.get(), kCaptionWidthShare * s.width);
        sprite->addChild(caption);
    }
    return sprite;
}

Ptr<MenuItemSprite> captionedButton(const std::string& normalFrame, const std::string& pressedFrame,
                                    const std::string& text, float fontSize, const Color3B& color,
                                    MenuItem::Callback callback) {
    return MenuItemSprite::create(captionedSprite(normalFrame, text, fontSize, color),
                                  captionedSprite(pressedFrame, text, fontSize, color), std::move(callback));
}

MenuItem* addDialogCloseButton(Node* panel, const Vec2& position, int tag, MenuItem::Callback callback,
                               int menuTag) {
    auto close =
        MenuItemSprite::create(Sprite::createWithSpriteFrameName("7_delete_00.png"),
                               Sprite::createWithSpriteFrameName("7_delete_01.png"), std::move(callback));
    close->setTag(tag);
    close->setPosition(position);
    auto menu = Menu::createWithItem(close);
    menu->setPosition(0, 0);
    panel->addChild(menu, 1, menuTag);
    // The local pointer ends here, so the returned one is good only while the menu still holds the
    // button.
    return close.get();
}
