#pragma once
#include "engine/scene/MenuItemSprite.h"

#include <string>

namespace engine {
class Label;
}

/// A sprite of the atlas frame with a centred caption in the system font "Arial" (no caption when the
/// text is empty).
engine::Ptr<engine::Sprite> captionedSprite(const std::string& frame, const std::string& text, float fontSize,
                                            const engine::Color3B& color);

/// A menu item of two captioned sprites (normal and pressed) that calls `callback` with the item.
engine::Ptr<engine::MenuItemSprite> captionedButton(const std::string& normalFrame,
                                                    const std::string& pressedFrame, const std::string& text,
                                                    float fontSize, const engine::Color3B& color,
                                                    engine::MenuItem::Callback callback);

/// A label in the system font "Arial", centred on its position, lines centred.
engine::Ptr<engine::Label> arialLabel(const std::string& text, float fontSize, const engine::Color3B& color);

/// Gives the label a rim of `color` (copies of its text drawn behind it, `width` points around), so it
/// reads on light and dark ground alike.
void addTextRim(engine::Label* label, const engine::Color3B& color, float width);

/// Shrinks the label (never grows it) so that its text is at most `maxWidth` points wide.
void fitToWidth(engine::Label* label, float maxWidth);

/// The dialogs' round close button ("7_delete_00/01.png") with the tag, in a menu of its own added to
/// `panel` at z-order 1 (with `menuTag` when given); returns the button, which the panel owns.
engine::MenuItem* addDialogCloseButton(engine::Node* panel, const engine::Vec2& position, int tag,
                                       engine::MenuItem::Callback callback, int menuTag = -1);
