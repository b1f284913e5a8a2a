#pragma once
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

/// The kind of the special spirit, the last and rarest one.
inline constexpr int kSpecialSpirit = 36;

/// A collectible spirit, kinds 1 to 36.
class GameSprite : public engine::Sprite {
public:
    /// The spirit of the kind; null for kinds outside 1..36 or a missing frame.
    static engine::Ptr<GameSprite> create(int kind);

    /// Tag of the frame animation started by swingAction.
    static constexpr int kTagFrames = 9;

    /// The still frame a kind is drawn with ("" for kinds outside 1..36).
    static std::string baseFrameName(int kind);
    /// The names of the kind's five animation frames; empty when the kind only swings.
    static std::vector<std::string> animationFrames(int kind);

    void setMyTag(int tag) { myTag = tag; }
    int getMyTag() const { return myTag; }

    /// Idle look: the frame animation where the kind has one, and always the slow swing.
    void swingAction(int kind);

private:
    int myTag = 0;
};
