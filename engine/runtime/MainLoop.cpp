/*
 * Carries one run of the game from its command line to its exit code. parseCommandLine fills the
 * options, startPlatform must come before the application is made, and runApplication then runs
 * the headless or the windowed loop and tears the shared instances down. The headless loop ignores
 * the wall clock: it takes one fixed step per frame number and plays scripted input against those
 * numbers. Failures travel back as return codes, so the teardown is reached after a failed start
 * as well.
 */
#include "engine/runtime/MainLoop.h"

#include "engine/backend/ImageCodec.h"
#include "engine/backend/Platform.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/InputScript.h"
#include "engine/runtime/WindowedRun.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

constexpr double kStep = FrameLoop::kStep;

// The whole text must be digits: from_chars takes no sign or leading blank for an unsigned value,
// reports overflow in `ec`, and the check on `p` turns down leftovers as in "12x".
bool parseUnsigned(const std::string& s, uint64_t& v) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// The visible area is read when the event is played, so the same fractions point at the same
// relative spot whatever --size was given.
Vec2 scriptPoint(const ScriptEvent& e) {
    Director* d = Director::getInstance();
    Vec2 o = d->getVisibleOrigin();
    Size s = d->getVisibleSize();
    return Vec2(o.x + e.x * s.width, o.y + e.y * s.height);
}

} // namespace

// An empty capture counts as a failure just like a file that cannot be written. Either is logged
// here, so callers only have to turn false into their exit status.
bool writeScreenshot(const std::string& file) {
    Image img = Director::getInstance()->captureScreen();
    if (img.empty() || !savePng(img, file)) {
        log("cannot write screenshot " + file);
        return false;
    }
    return true;
}

namespace {

// The input script of a headless run; false with the reason when it cannot be read or parsed.
bool readInputScript(const std::string& file, std::vector<ScriptEvent>& script, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read input script " + file;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parseInputScript(ss.str(), script, error);
}

// Only the frames written are drawn headless. A run that writes one decodes its pictures from the launch
// on, as a window does; one that writes none decodes only what something draws, perhaps nothing at all.
bool headlessRunWritesAFrame(const RunOptions& o) {
    if (!o.screenshotFile.empty()) return true;
    std::vector<ScriptEvent> script;
    std::string error;
    // A script that cannot be read or parsed counts as writing no frame, and its error is dropped
    // here; runHeadless reads the file again and reports it.
    if (o.scriptFile.empty() || !readInputScript(o.scriptFile, script, error)) return false;
    return std::any_of(script.begin(), script.end(),
                       [](const ScriptEvent& e) { return e.kind == ScriptEvent::Kind::Screenshot; });
}

// Returns 0 for a good run, 2 for a script that cannot be read or parsed, and 1 when the start
// fails, a screenshot cannot be written or the beforeExit hook says no. A failed screenshot does
// not stop the run; it only marks the status.
int runHeadless(Application& app, const RunOptions& o, const RunHooks& hooks) {
    std::vector<ScriptEvent> script;
    std::string error;
    // The script is read before anything is started, so a bad one ends the run before the
    // application is launched.
    if (!o.scriptFile.empty() && !readInputScript(o.scriptFile, script, error)) {
        log(error);
        return 2;
    }
    if (!initPlatform(false)) return 1;
    app.applicationWillLaunch();
    Director* d = Director::getInstance();
    d->setRenderBackend(createOffscreenBackend(o.width, o.height));
    if (!d->getRenderBackend()) return 1;
    AudioEngine::getInstance()->setDevice(createNullAudioDevice());
    if (!app.applicationDidFinishLaunching()) return 1;
    Lifecycle life(app);
    EventDispatcher& events = d->getEventDispatcher();
    // 600 steps are ten seconds of game time at 60 steps a second.
    const uint64_t frames = o.frames.value_or(600);
    size_t next = 0;
    std::vector<int> pendingTapUps;
    int status = 0;
    // Frames count from 0 here and in the script, while afterStep is told the number of steps
    // done, from 1. With 600 frames the script events of frames 0 to 599 are played; later ones
    // are never reached.
    for (uint64_t f = 0; f < frames && !d->isEndRequested() && !stopSignalled(); ++f) {
        // A tap's finger is lifted one frame after it went down and ahead of that frame's own
        // events. A tap at frame 10 begins before step 10 and ends before step 11, so the game
        // gets one step with the finger down, and a new tap at frame 11 can use the same finger.
        for (int id : pendingTapUps)
            events.touchEnded(id, events.lastTouchLocation(id));
        pendingTapUps.clear();
        std::vector<std::string> shots;
        // `next` only moves forward, which works because the parser has sorted the script by
        // frame.
        for (; next < script.size() && script[next].frame <= f; ++next) {
            const ScriptEvent& e = script[next];
            switch (e.kind) {
            case ScriptEvent::Kind::Down:
                events.touchBegan(e.pointer, scriptPoint(e));
                break;
            case ScriptEvent::Kind::Move:
                events.touchMoved(e.pointer, scriptPoint(e));
                break;
            case ScriptEvent::Kind::Up:
                events.touchEnded(e.pointer, scriptPoint(e));
                break;
            case ScriptEvent::Kind::Tap:
                events.touchBegan(e.pointer, scriptPoint(e));
                pendingTapUps.push_back(e.pointer);
                break;
            case ScriptEvent::Kind::KeyBack:
                // Only the release is sent, the same as FrameLoop does for keys of the platform.
                events.keyReleased(KeyCode::Back);
                break;
            case ScriptEvent::Kind::Background:
                life.background();
                break;
            case ScriptEvent::Kind::Foreground:
                life.foreground();
                break;
            case ScriptEvent::Kind::Screenshot:
                // Put aside until the step below is done, so that the picture shows the outcome of
                // this frame's input.
                shots.push_back(e.file);
                break;
            }
        }
        d->step(static_cast<float>(kStep));
        if (hooks.afterStep) hooks.afterStep(f + 1);
        // Drawing costs far more than stepping on the software target: draw only frames someone looks at.
        for (auto& file : shots)
            if (!writeScreenshot(file)) status = 1;
    }
    if (!o.screenshotFile.empty() && !writeScreenshot(o.screenshotFile)) status = 1;
    // Asked even when a screenshot has failed, and while the Director and the store are still
    // there: runApplication drops them only after this function returns.
    if (hooks.beforeExit && !hooks.beforeExit()) status = 1;
    return status;
}

} // namespace

// The list is kept by hand beside parseCommandLine: an option added there appears in the help only
// when a line is added here as well. Options named in gameOptions are not part of it.
std::string engineUsage() {
    return "  -h, --help            print these options and exit\n"
           "  --version             print the version and exit\n"
           "  --headless            run without a window, on the software renderer, at fixed steps\n"
           "  --frames N            stop after N steps (headless default 600)\n"
           "  --seed S              seed the random source\n"
           "  --lang L              language code (\"zh\" is Chinese; default from the locale)\n"
           "  --data-dir D          where progress is stored (default $XDG_DATA_HOME/brumblet)\n"
           "  --script FILE         input script (only with --headless)\n"
           "  --screenshot FILE     write a PNG of the last frame\n"
           "  --size WxH            window or off-screen size in pixels (default 450x800, headless "
           "720x1280)\n"
           "  --fullscreen          open in desktop fullscreen (F11 or Alt+Enter toggles it)\n"
           "  --windowed            open in a window\n"
           "  --no-vsync            do not wait for the display\n"
           "  --software            use SDL's software renderer in the window\n"
           "  --assets DIR          folder holding res/ sound/ fonts/ image/\n";
}

// Reads the arguments from left to right; a repeated option overwrites its earlier value. The
// first argument that does not fit ends the parse with false and a reason in `error`, and `out`
// keeps what was set up to then. Rules that involve two options are checked after the loop, so
// their order on the command line does not matter.
bool parseCommandLine(int argc, char** argv, const std::vector<std::string>& gameOptions, RunOptions& out,
                      std::string& error) {
    bool sizeGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value, even one that starts with dashes, and
        // moves `i` past it so that the loop does not read it as an option.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--fullscreen" || a == "--windowed") {
            // Both options write the same field, so the later one wins.
            out.fullscreen = a == "--fullscreen";
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--no-vsync") {
            out.vsync = false;
        } else if (a == "--software") {
            out.softwareRenderer = true;
        } else if (a == "--frames" || a == "--seed") {
            uint64_t n = 0;
            if (!value(v)) return false;
            if (!parseUnsigned(v, n)) {
                error = a + " takes a whole number, not " + v;
                return false;
            }
            (a == "--frames" ? out.frames : out.seed) = n;
        } else if (a == "--lang") {
            if (!value(out.language)) return false;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--script") {
            if (!value(out.scriptFile)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshotFile)) return false;
        } else if (a == "--assets") {
            if (!value(out.assetRoot)) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            // "720x1280" splits at the first 'x' into 720 and 1280. Each side may be 16 to 8192,
            // ends included, and is checked as a 64-bit number before it is narrowed to int.
            // "720x" fails because parseUnsigned refuses an empty text.
            auto x = v.find('x');
            uint64_t w = 0, h = 0;
            if (x == std::string::npos || !parseUnsigned(v.substr(0, x), w) ||
                !parseUnsigned(v.substr(x + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192) {
                error = "--size takes WIDTHxHEIGHT, not " + v;
                return false;
            }
            out.width = int(w);
            out.height = int(h);
            sizeGiven = true;
            out.sizeGiven = true;
        } else if (a.rfind("--", 0) == 0 &&
                   std::find(gameOptions.begin(), gameOptions.end(), a.substr(2)) != gameOptions.end()) {
            // Game options are listed without their dashes and need a value: with "level" in the
            // list, "--level 3" stores "3" under "level".
            if (!value(v)) return false;
            out.extra[a.substr(2)] = v;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (!out.scriptFile.empty() && !out.headless) {
        // A script's frame numbers mean fixed steps; a window steps by the wall clock, so it would not
        // replay the same run.
        error = "--script needs --headless";
        return false;
    }
    // The headless default size is filled in only now, so that a --size given before or after
    // --headless is kept.
    if (out.headless && !sizeGiven) {
        out.width = 720;
        out.height = 1280;
    }
    return true;
}

// An option that was not given changes nothing: the random source, language and folders stay as
// they are.
void applyCommonOptions(const RunOptions& o) {
    if (o.seed) seedRandom(*o.seed);
    Director* d = Director::getInstance();
    if (!o.language.empty()) d->setLanguageCode(o.language);
    if (!o.dataDir.empty()) FileUtils::getInstance()->setWritablePath(o.dataDir);
    if (!o.assetRoot.empty()) FileUtils::getInstance()->setAssetRoot(o.assetRoot);
}

bool startPlatform(const RunOptions& options) {
    // The store opens while the application is made, before the run begins: a stop signal from here on
    // must end through the clean end rather than kill the process. Before SDL starts, so SDL leaves
    // these signals to us.
    catchStopSignals();
    // Set before the application is made, which may start decoding its pictures at once.
    TextureCache::getInstance()->setDecodeWhenDrawn(options.headless && !headlessRunWritesAFrame(options));
    return initPlatform(!options.headless);
}

// Returns the exit code of the loop that ran. Both loops are ordinary calls that return here, so
// the steps below are shared by them, and their order matters: the store is closed first and the
// platform is shut down last.
int runApplication(Application& app, const RunOptions& options, const RunHooks& hooks) {
    catchStopSignals();
    applyCommonOptions(options);
    int rc = options.headless ? runHeadless(app, options, hooks) : runWindowed(app, options, hooks);
    // Every clean end (the window closed, the game ended itself, a stop signal ended the loop) comes
    // through here: checkpointed and closed, the store's main file alone holds everything.
    UserDefault::resetInstance();
    Director::resetInstance();
    // The next run in this process (a test's) decides afresh.
    TextureCache::getInstance()->setDecodeWhenDrawn(false);
    // The device closes while SDL still runs.
    AudioEngine::getInstance()->setDevice(nullptr);
    shutdownPlatform();
    return rc;
}

} // namespace engine
