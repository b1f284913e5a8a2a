/*
 * Picks two unequal colour indexes and stores them in the shared game state.
 */
#include "core/ColorPair.h"

#include "core/GameData.h"
#include "engine/base/Random.h"

void newRoleColorPair() {
    GameData* data = GameData::getInstance();
    const int first = static_cast<int>(engine::rand32() % 5) + 3;
    int second = static_cast<int>(engine::rand32() % 7) + 1;
    // 4 and 4 become 4 and 5; 7 has no successor, so 7 and 7 become 7 and 6.
    if (second == first) second = first == 7 ? 6 : first + 1;
    data->roleColorA = first;
    data->roleColorB = second;
}
