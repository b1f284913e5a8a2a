#pragma once
// A real engine, headless, for one test: software renderer, null audio, a fresh temporary writable
// directory, the shipped assets on the game's search paths, a fixed seed.
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

class HeadlessEngine {
public:
    /// Output in pixels; 720 x 1280 is the 9:16 shape of the design size.
    explicit HeadlessEngine(int width = 720, int height = 1280);
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    /// Runs a fresh scene and returns it.
    engine::Scene* runEmptyScene();
    /// Advances n fixed steps of 1/60 s.
    void step(int n = 1);
    /// Touch helpers in world points.
    void touchDown(engine::Vec2 p, int id = 0);
    void touchMove(engine::Vec2 p, int id = 0);
    void touchUp(engine::Vec2 p, int id = 0);
    const std::string& writableDir() const { return dir_; }

private:
    std::string dir_;
};

/// A base fixture that owns a HeadlessEngine.
class EngineTest : public ::testing::Test {
protected:
    HeadlessEngine engine;
};

} // namespace testsupport
