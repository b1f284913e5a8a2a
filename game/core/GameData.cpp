#include "core/GameData.h"

GameData* GameData::getInstance() {
    // Never destroyed: screens may still read it while the process tears down.
    static GameData* instance = new GameData();
    return instance;
}
