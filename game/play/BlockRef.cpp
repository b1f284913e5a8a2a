/*
 * Turns a block into its serial number and back, the way back being a linear search of the given
 * list.
 */
#include "play/BlockRef.h"

#include "play/GameObstacles.h"

BlockRef::BlockRef(const GameObstacles* block) : serial_(block ? block->serial() : 0) {}

GameObstacles* BlockRef::in(const engine::NodeList<GameObstacles>& inPlay) const {
    if (serial_ == 0) return nullptr;
    for (const auto& block : inPlay)
        if (block->serial() == serial_) return block.get();
    return nullptr;
}
