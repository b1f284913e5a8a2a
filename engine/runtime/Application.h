#pragma once
#include <string>

namespace engine {

/// The game's entry object: the engine calls it when launching has finished and around background periods.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    /// The one application object, or null before it is constructed.
    static Application* getInstance();

    /// Called before the window or render target exists: the place to start work that needs neither,
    /// such as decoding images in the background.
    virtual void applicationWillLaunch() {}
    virtual bool applicationDidFinishLaunching() = 0;
    /// The picture (an asset name) a desktop window shows as its icon; empty for the system's default.
    virtual std::string windowIconFile() const { return {}; }
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace engine
