#pragma once
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace testsupport {

/// The first child of the running scene of type T, or null.
template <class T> T* runningLayer() {
    engine::Scene* s = engine::Director::getInstance()->getRunningScene();
    if (!s) return nullptr;
    for (const auto& child : s->getChildren())
        if (auto* t = dynamic_cast<T*>(child.get())) return t;
    return nullptr;
}

} // namespace testsupport
