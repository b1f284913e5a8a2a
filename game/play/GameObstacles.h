#pragma once
#include "engine/scene/Sprite.h"

#include <cstdint>

/// A falling block (colour kinds 1 to 7, the special inner block, the fly block of a wave) or a trail puff.
class GameObstacles : public engine::Sprite {
public:
    /// Kind 100 is the trail puff, 101 the special inner block, 102 the fly block; every other kind is
    /// the plain block. Null when the frame is missing.
    static engine::Ptr<GameObstacles> create(int kind);
    GameObstacles();

    static constexpr int kKindPuff = 100;
    static constexpr int kKindSpecial = 101;
    static constexpr int kKindFly = 102;
    /// myTag of special and fly blocks: no monster has it, so they never match.
    static constexpr int kTagNoMatch = 8;

    void setMyTag(int tag) { myTag = tag; }
    int getMyTag() const { return myTag; }

    /// Tints the block with the colour (a plain block also shows the colour's symbol); other values leave
    /// it as it was.
    void selfAction(int colour);
    /// Same as selfAction.
    void setMyColor(int colour);
    /// Tints with a random colour and returns it.
    int setMyColor();
    /// The thorns of a special block (trunk side, mirrored when `flipped`) or the wings of a fly block,
    /// tinted with the colour. Other kinds get nothing.
    void addSprite(int kind, int colour, bool flipped);

    /// A number no other block of this process has had (from 1 on), by which BlockRef finds it.
    uint64_t serial() const { return serial_; }

private:
    const uint64_t serial_;
    int myTag = 0;
    bool plain = false;
};
