#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

/// A monster (kinds 1 to 7, one per colour) or the invisible holder node that carries one (kind 10).
class GameRoles : public engine::Sprite {
public:
    /// Kind 1..7 or 10; any other kind gives null.
    static engine::Ptr<GameRoles> create(int kind);

    /// Action tags other code looks up on holders and bodies.
    static constexpr int kTagWalk = 4;
    static constexpr int kTagChangeSide = 2;
    static constexpr int kTagImmortal = 7;
    static constexpr int kTagFly = 13;
    static constexpr int kTagReviveRush = 16;
    /// Tag of the colour's sign laid over the invincible look.
    static constexpr int kTagInvincibleMark = 34;
    /// How long a swap to the other side of the trunk takes.
    static constexpr float kChangeSideSeconds = 0.05f;

    void setMyTag(int tag) { myTag = tag; }
    int getMyTag() const { return myTag; }

    /// The endless walk of the colour's eight frames; a second call while it runs does nothing.
    void allAction(int colour);
    /// The invincibility look, with the colour's sign over it; a second call while it runs does nothing.
    void immortalAction();
    /// Moves a holder to the other side of the trunk in 0.05 s, then mirrors it (side 2) or not (side 1).
    void changePositionActionA(int side, const engine::Vec2& target);
    void setMyScale();
    void setMyScale1();

private:
    bool initWithKind(int kind);

    int myTag = 0;
};
