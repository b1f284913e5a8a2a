#pragma once
#include "engine/scene/Scene.h"

/// A first scene while the real screens are built: a monster that bobs and follows the finger.
class PlaceholderScene : public engine::Scene {
public:
    static engine::Ptr<PlaceholderScene> create() { return engine::makeInit<PlaceholderScene>(); }
    bool init() override;
};
