#pragma once
// A block reference that cannot dangle. It names a block by its serial number and reaches it only
// through the list of blocks in play, so once the block has left play (eaten, fallen, cleared away) the
// reference reads as none: nothing has to remember to forget it, and a new block that happens to take
// the old one's memory is not mistaken for it.
#include "engine/scene/NodeList.h"

#include <cstdint>

class GameObstacles;

/// A non-owning reference to a block in play, checked on every use.
class BlockRef {
public:
    BlockRef() = default;
    /// Refers to `block` (none for null).
    explicit BlockRef(const GameObstacles* block);

    /// The block while it is in `inPlay`, otherwise null.
    GameObstacles* in(const engine::NodeList<GameObstacles>& inPlay) const;
    /// Refers to no block from now on.
    void clear() { serial_ = 0; }

private:
    uint64_t serial_ = 0;
};
