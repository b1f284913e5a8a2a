/*
 * Tracks the most recently constructed application; destroying an older one leaves the newer one's
 * registration in place.
 */
#include "engine/runtime/Application.h"

namespace engine {

namespace {
Application* gApplication = nullptr;
}

Application::Application() {
    gApplication = this;
}

Application::~Application() {
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() {
    return gApplication;
}

} // namespace engine
