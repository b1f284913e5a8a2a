/*
 * Checks scripted headless runs, from the text parser up to a whole application run, and the
 * command line that configures them. Script lines become events sorted by frame, the runner
 * applies them at those frames, and a recording application logs what arrives so that the exact
 * sequence can be compared. Hooks let a test look at the state between steps or just before the
 * exit. The last test follows the user store through such a run and reads its main file both
 * during the run and after it.
 */
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/InputScript.h"
#include "engine/runtime/MainLoop.h"
#include "engine/scene/Scene.h"
#include "engine/services/UserDefault.h"
#include "support/HeadlessEngine.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

TEST(InputScript, ParsesEveryVerbAndSortsByFrame) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(parseInputScript("# warm-up\n"
                                 "30 tap 0.25 0.5\n"
                                 "10 down 0.75 0.5 2   # second finger\n"
                                 "12 move 1 0 2\n"
                                 "14 up 0 1 2\n"
                                 "40 key back\n"
                                 "50 background\n"
                                 "51 foreground\n"
                                 "60 screenshot out.png\n",
                                 events, error))
        << error;
    // Nine lines give eight events, as the comment line yields none. Sorting puts frames 10, 12
    // and 14 ahead of the tap at 30, which is written first but ends up at index 3.
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].frame, 10u);
    EXPECT_EQ(events[0].kind, ScriptEvent::Kind::Down);
    EXPECT_EQ(events[0].pointer, 2);
    EXPECT_EQ(events[3].kind, ScriptEvent::Kind::Tap);
    EXPECT_FLOAT_EQ(events[3].x, 0.25f);
    EXPECT_EQ(events.back().file, "out.png");
}

TEST(InputScript, RejectsBadLinesWithTheirNumber) {
    // The cases cover a frame that is not a plain non-negative number, a missing or out-of-range
    // coordinate, an unknown verb or key, a missing file name and trailing text. The last two put
    // bytes outside ASCII where the frame number belongs.
    const char* bad[] = {"x tap 0.5 0.5",     "10 tap 0.5",      "10 tap 1.5 0.5",         "10 jump",
                         "10 key home",       "10 screenshot",   "10 tap 0.5 0.5 1 extra", "-3 tap 0.5 0.5",
                         "1\xB2 tap 0.5 0.5", "\xFF tap 0.5 0.5"};
    for (const char* line : bad) {
        std::vector<ScriptEvent> events;
        std::string error;
        // A valid line goes first so that the bad one is the second, which shows that the message
        // counts lines.
        EXPECT_FALSE(parseInputScript(std::string("1 tap 0.1 0.1\n") + line, events, error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

/// An application whose only scene records what reaches it.
class RecordingApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        auto scene = Scene::create();
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch* t, Event*) {
            // Logging the frame at the moment of delivery lets a test check the timing as well as
            // the order.
            log += "down@" + std::to_string(Director::getInstance()->getTotalFrames()) + " ";
            lastDown = t->getLocation();
            return true;
        };
        l->onTouchEnded = [this](Touch*, Event*) {
            log += "up@" + std::to_string(Director::getInstance()->getTotalFrames()) + " ";
        };
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(l, scene);
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { log += "bg "; }
    void applicationWillEnterForeground() override { log += "fg "; }
    std::string log;
    Vec2 lastDown;
};

TEST(HeadlessRunner, DrivesTheScriptAndWritesScreenshotsOnlyWhereAsked) {
    testsupport::HeadlessEngine env; // temporary folders and services; the runner installs its own backend
    const std::string& dir = env.writableDir();
    {
        // The inner scope closes the stream, so the script is completely on disk before the runner
        // opens it.
        std::ofstream script(dir + "s.txt");
        script << "5 tap 0.5 0.25\n7 background\n8 background\n9 foreground\n12 screenshot " << dir
               << "mid.png\n";
    }
    RecordingApp app;
    RunOptions o;
    o.headless = true;
    o.frames = 20;
    o.scriptFile = dir + "s.txt";
    o.screenshotFile = dir + "end.png";
    o.width = 90;
    o.height = 160;
    int finalFrames = 0;
    RunHooks hooks;
    hooks.beforeExit = [&] {
        finalFrames = int(Director::getInstance()->getTotalFrames());
        return true;
    };
    EXPECT_EQ(runApplication(app, o, hooks), 0);
    // The last script event is at frame 12, yet the run continues to the requested 20.
    EXPECT_EQ(finalFrames, 20);
    // The tap is applied before step 5 and released before step 6; a second "background" is no change.
    EXPECT_EQ(app.log, "down@5 up@6 bg fg ");
    // The script gives positions as fractions of the frame: 0.25 of 1209.6 is 302.4 points. A
    // flipped y axis would give 907.2 instead.
    EXPECT_NEAR(app.lastDown.y, 1209.6f * 0.25f, 0.5f);
    EXPECT_TRUE(std::filesystem::exists(dir + "mid.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "end.png"));
}

TEST(HeadlessRunner, ABadScriptIsAClearErrorNotARun) {
    testsupport::HeadlessEngine env;
    {
        std::ofstream script(env.writableDir() + "bad.txt");
        script << "5 wiggle\n";
    }
    RecordingApp app;
    RunOptions o;
    o.headless = true;
    o.frames = 5;
    o.scriptFile = env.writableDir() + "bad.txt";
    // A script that does not parse ends with code 2, where a completed run returns 0.
    EXPECT_EQ(runApplication(app, o), 2);
    EXPECT_EQ(app.log, "");
}

TEST(CommandLine, KnownOptionsGameOptionsAndErrors) {
    auto parse = [](std::vector<std::string> args, RunOptions& o, std::string& err) {
        // These pointers lead into args, the lambda's own copy, so they are valid only until it
        // returns. The program name is a literal and must not be written through.
        std::vector<char*> argv{const_cast<char*>("brumblet")};
        for (auto& a : args)
            argv.push_back(a.data());
        // The list names the extra options the game accepts. Their values land in extra under the
        // name without dashes, while a name in neither set, such as --bogus, is an error.
        return parseCommandLine(int(argv.size()), argv.data(), {"dump-state"}, o, err);
    };
    RunOptions o;
    std::string err;
    ASSERT_TRUE(parse(
        {"--headless", "--frames", "36000", "--seed", "7", "--lang", "zh", "--dump-state", "s.json"}, o, err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 36000u);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.extra["dump-state"], "s.json");
    // No --size was given, so the default width must still stand.
    EXPECT_EQ(o.width, 720);
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"--frames", "ten"}, {"--frames"}, {"--size", "10x"}, {"--bogus"}, {"--seed", "-1"}}) {
        RunOptions b;
        err.clear();
        EXPECT_FALSE(parse(bad, b, err)) << bad[0];
        EXPECT_FALSE(err.empty());
    }
}

// The value a copy of the store's main file alone holds for a key, as a player's backup would see it.
std::string valueInMainFileAlone(const std::string& dir, const std::string& key) {
    // Only the main database file is copied, without side files such as a write-ahead log. A value
    // that SQLite has not yet moved into the main file would therefore be missing from the answer.
    const std::string copy = dir + "copy.sqlite";
    // The function runs twice in one test, and copy_file fails when its target already exists.
    std::filesystem::remove(copy);
    std::filesystem::copy_file(dir + "UserDefault.sqlite", copy);
    return storetest::queryOn(copy, ("SELECT value FROM entries WHERE key = '" + key + "'").c_str());
}

TEST(HeadlessRunner, TheStoresMainFileHoldsEverythingInTheBackgroundAndAfterTheEnd) {
    testsupport::HeadlessEngine env;
    const std::string& dir = env.writableDir();
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the run reads it.
    std::ofstream(dir + "s.txt") << "3 background\n6 foreground\n";
    RecordingApp app;
    RunOptions o;
    o.headless = true;
    o.frames = 8;
    o.scriptFile = dir + "s.txt";
    o.width = 90;
    o.height = 160;
    UserDefault::getInstance()->setIntegerForKey("TOPSCORE", 3296);
    std::string inBackground;
    RunHooks hooks;
    hooks.afterStep = [&](uint64_t steps) {
        // Step 4 lies between the background event at 3 and the foreground event at 6, so this
        // reads the file while the application is in the background.
        if (steps == 4) inBackground = valueInMainFileAlone(dir, "TOPSCORE");
        // This write comes after the return to the foreground, and no further background event
        // follows within the 8 frames. Only the end of the run can bring 4000 into the main file.
        if (steps == 7) UserDefault::getInstance()->setIntegerForKey("TOPSCORE", 4000);
    };
    EXPECT_EQ(runApplication(app, o, hooks), 0);
    EXPECT_EQ(inBackground, "3296");
    // The run must have let go of the store by now, so the query below sees what the shutdown left
    // on disk.
    EXPECT_EQ(UserDefault::peekInstance(), nullptr);
    EXPECT_EQ(valueInMainFileAlone(dir, "TOPSCORE"), "4000");
}

} // namespace
