/*
 * Gathers a snapshot of the running game into one JSON text. One helper each covers the shared
 * GameData fields, the stored keys and the counters of a run, and stateDumpJson puts their results
 * under separate members of one root object. The scene part depends on what the director is
 * showing, so "play" is present only while the play scene is the screen. writeStateDump takes that
 * same text and writes it to a file.
 */
#include "app/StateDump.h"

#include "core/GameData.h"
#include "core/StoredKeys.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "play/GameScene.h"

#include <cxxabi.h>
#include <json/json.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

using namespace engine;

namespace {

std::string className(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // The demangler returns a buffer from malloc, so the pointer is given std::free as its
    // deleter.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    // If demangling fails, the raw type name is used, so the result still tells classes apart.
    std::string name = status == 0 && plain ? plain.get() : mangled;
    // Cuts the 8 characters of the namespace prefix: "engine::Layer" becomes "Layer", while a game
    // class outside that namespace keeps its name.
    if (name.rfind("engine::", 0) == 0) name = name.substr(8);
    return name;
}

// Fields are copied one by one, so a field added to GameData shows up in the dump only once it is
// added here too.
Json::Value gameDataJson() {
    const GameData& g = *GameData::getInstance();
    Json::Value v(Json::objectValue);
    v["score"] = g.score;
    v["lastScore"] = g.lastScore;
    v["soundOn"] = g.soundOn;
    v["musicOn"] = g.musicOn;
    v["holidayEffectCount"] = g.holidayEffectCount;
    v["shareReviveRequested"] = g.shareReviveRequested;
    v["enteredBackground"] = g.enteredBackground;
    v["guideExitTarget"] = g.guideExitTarget;
    v["spriteDialogFromCollection"] = g.spriteDialogFromCollection;
    v["titleMoveInPending"] = g.titleMoveInPending;
    v["interstitialCounter"] = g.interstitialCounter;
    v["newSpriteCount"] = g.newSpriteCount;
    v["newSpriteKind"] = g.newSpriteKind;
    v["roleColorA"] = g.roleColorA;
    v["roleColorB"] = g.roleColorB;
    v["guideMode"] = g.guideMode;
    v["menuLocked"] = g.menuLocked;
    v["newRecord"] = g.newRecord;
    return v;
}

// Walks the kStoredKeys table, whose type picks the getter. A key that was never stored appears
// with its default (0, the key's own boolDefault or an empty string), so the dump does not tell it
// from a stored value equal to that default.
Json::Value storedKeysJson() {
    const UserDefault* store = UserDefault::getInstance();
    Json::Value v(Json::objectValue);
    for (const StoredKey& key : kStoredKeys) {
        switch (key.type) {
        case StoredKey::Type::Int:
            v[key.name] = store->getIntegerForKey(key.name, 0);
            break;
        case StoredKey::Type::Bool:
            v[key.name] = store->getBoolForKey(key.name, key.boolDefault);
            break;
        case StoredKey::Type::String:
            v[key.name] = store->getStringForKey(key.name, "");
            break;
        }
    }
    return v;
}

Json::Value playJson(const GameScene& play) {
    Json::Value v(Json::objectValue);
    v["isRunning"] = play.isRunning;
    v["isDead"] = play.isDead;
    v["rolesOnPillar"] = play.rolesOnPillar;
    const RunScenery::Progress& progress = play.scenery().progress();
    v["speedFactor"] = progress.speedFactor;
    v["speedStage"] = progress.speedStage;
    v["motionScale"] = play.motionScale();
    Json::Value built(Json::arrayValue);
    for (bool b : progress.sceneBuilt)
        built.append(b);
    v["sceneBuilt"] = built;
    v["secondSceneReached"] = progress.secondSceneReached;
    // Lists are reported by length only. The cast names one JSON integer type, whatever type
    // size_t is on the platform.
    v["obstacleList"] = static_cast<Json::UInt64>(play.obstacleList().size());
    v["sceneryList"] = static_cast<Json::UInt64>(play.scenery().nodes().size());
    v["activeSpriteList"] = static_cast<Json::UInt64>(play.activeSpriteList().size());
    v["rainList"] = static_cast<Json::UInt64>(play.weather().drops(WeatherKind::Rain).size());
    v["snowList"] = static_cast<Json::UInt64>(play.weather().drops(WeatherKind::Snow).size());
    v["meteorList"] = static_cast<Json::UInt64>(play.weather().drops(WeatherKind::Meteor).size());
    return v;
}

} // namespace

std::string stateDumpJson() {
    Json::Value root(Json::objectValue);
    root["gameData"] = gameDataJson();
    root["storedKeys"] = storedKeysJson();
    Director* d = Director::peekInstance();
    // A director that does not exist yet and one without a running scene both end in a null
    // "scene".
    Scene* scene = d ? d->getRunningScene() : nullptr;
    if (scene) {
        // Screens are layers inside a plain scene; the first layer names the screen (the pause screen
        // lies over a picture of the run, a sprite).
        const Node* screen = scene;
        // If no child is a layer, screen stays the scene itself and its own class is reported.
        for (const auto& child : scene->getChildren())
            if (dynamic_cast<const Layer*>(child.get())) {
                screen = child.get();
                break;
            }
        root["scene"] = className(*screen);
        if (auto* play = dynamic_cast<const GameScene*>(screen)) root["play"] = playJson(*play);
    } else {
        root["scene"] = Json::Value(Json::nullValue);
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    // JsonCpp keeps object members sorted by name, so two dumps list them in the same order and
    // can be compared as text.
    return Json::writeString(writer, root) + "\n";
}

bool writeStateDump(const std::string& file) {
    return FileUtils::writeFileAtomically(file, stateDumpJson());
}
