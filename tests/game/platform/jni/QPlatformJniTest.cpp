/*
 * Drives the bridge between the game and Java in both directions inside a real JVM. Outgoing calls
 * such as share and openUrl are checked through the call record that the Java class AppPlatform
 * keeps, and incoming ones by calling its native methods and watching a delegate, a flag or the
 * settings that reach AppConfig. The VM, the Java classes and the platform singleton are shared by
 * the tests, so a test that changes their state has to put it back. The fixture also fails a test
 * that leaves a Java exception pending or makes the VM print a warning.
 */
#include "TestJvm.h"

#include "engine/services/FileUtils.h"
#include "platform/DeploymentSettings.h"
#include "platform/JavaBridgeRefs.h"
#include "platform/JniExports.h"
#include "platform/JniUtils.h"
#include "platform/QPlatform.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace testjvm;

namespace {

// The picture name that a share call is expected to pass as its last argument.
const std::u16string kPicture = u"screenshoot.png";

// Stops at the first NUL, so expected text with a NUL inside needs the string constructor that
// takes a length.
std::u16string u16(const char16_t* s) {
    return s;
}

// A writable directory holding a settings file, the config directory pointed at an empty place and no
// setting in the environment, so only the file speaks.
class SettingsDir {
public:
    explicit SettingsDir(const std::string& fileBody,
                         std::filesystem::perms extra = std::filesystem::perms::none) {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char templ[] = "/tmp/brumblet-bridge-XXXXXX";
        dir_ = std::string(mkdtemp(templ)) + "/";
        engine::FileUtils::getInstance()->setWritablePath(dir_);
        std::string file = dir_ + DeploymentSettings::kFileName;
        std::ofstream(file) << fileBody;
        // Set explicitly so that the umask of the process does not decide who can read the file.
        // By default that is the owner alone; extra widens it for the test that wants a warning on
        // each load.
        std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_write | extra);
        setenv("XDG_CONFIG_HOME", (dir_ + "no-config").c_str(), 1);
        for (const char* k : DeploymentSettings::kKeys)
            unsetenv(k);
    }
    // Deletes the settings file as well, so the object has to stay alive until the last config
    // load of its test.
    ~SettingsDir() { std::filesystem::remove_all(dir_); }

private:
    std::string dir_;
};

// The first key has spaces around its equals sign and the others have none, so both spellings are
// read. The tests expect 1000000001 with the spaces gone.
const char* const kSettings = "# fake values\n"
                              "ADGDT_APP_ID = 1000000001\n"
                              "ADGDT_BANNER_ID=2000000000000002\n"
                              "ADGDT_INTERSTITIAL_ID=3000000000000003\n"
                              "ADMOB_BANNER_ID=ca-app-pub-0000000000000000/0000000004\n"
                              "ADMOB_INTERSTITIAL_ID=ca-app-pub-0000000000000000/0000000005\n"
                              "CHARTBOOST_ID=000000000000000000000006\n"
                              "CHARTBOOST_SIGNATURE=0000000000000000000000000000000000000007\n"
                              "KTPLAY_KEY=FAKE08\n"
                              "KTPLAY_SECRET=0000000000000000000000000000000000000009\n";

// Returns a local reference that the caller has to delete.
jstring jstr(JNIEnv* env, const char* s) {
    return JniUtils::newString(env, s);
}

// Reads one entry through the map's own get method. A missing key gives the text "<null>", because
// units() turns a null string into that, so a comparison fails with a readable message.
std::u16string mapGet(JNIEnv* env, jobject map, const char* key) {
    jclass cls = env->GetObjectClass(map);
    jmethodID get = env->GetMethodID(cls, "get", "(Ljava/lang/Object;)Ljava/lang/Object;");
    jstring k = jstr(env, key);
    auto v = static_cast<jstring>(env->CallObjectMethod(map, get, k));
    // Besides catching a throw, this check satisfies -Xcheck:jni, which warns when a call into
    // Java is followed by further JNI calls without one. The fixture would turn that warning into
    // a failure.
    EXPECT_FALSE(env->ExceptionCheck());
    std::u16string out = units(env, v);
    env->DeleteLocalRef(v);
    env->DeleteLocalRef(k);
    env->DeleteLocalRef(cls);
    return out;
}

int mapSize(JNIEnv* env, jobject map) {
    jclass cls = env->GetObjectClass(map);
    jint n = env->CallIntMethod(map, env->GetMethodID(cls, "size", "()I"));
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(cls);
    return n;
}

// Keeps copies, since the arguments arrive as references that need not outlive the callback. It
// has no lock, so it suits tests that deliver callbacks one at a time; the threaded test uses
// atomic counters instead.
struct RecordingDelegate : GCHelperDelegate {
    int ended = 0;
    std::vector<engine::ValueMap> players;
    std::vector<Json::Value> messages;
    void matchEnded() override { ++ended; }
    void lookupPlayersOver(const engine::ValueMap& p) override { players.push_back(p); }
    void onRealTimeMessageReceived(const Json::Value& m) override { messages.push_back(m); }
};

class QPlatformJniTest : public JvmTest {
protected:
    // The delegates are local objects of the test bodies, so the pointer must not be carried into
    // the next test. The base check runs last and so covers this step too.
    void TearDown() override {
        QPlatform::setMatchDelegate(nullptr);
        JvmTest::TearDown();
    }
    // Calls one of AppPlatform's native callbacks from Java with a text argument.
    void callNative(const char* name, std::string_view text) {
        // NewStringUTF expects modified UTF-8, in which U+1F600 takes six bytes and not four, so
        // text holding an emoji has to go through newString.
        jstring s = JniUtils::newString(jni, text);
        callStatic("com/quonz/platform/AppPlatform", name, "(Ljava/lang/String;)V", s);
        jni->DeleteLocalRef(s);
    }
};

} // namespace

TEST_F(QPlatformJniTest, CallbacksAreExportedUnderTheirJavaNames) {
    // The JVM resolves a native method by its exported symbol, so a renamed or hidden function is
    // noticed here and not at the first call from Java. The lookup uses the global scope of the
    // process, where the callbacks have to be visible.
    for (const char* name : {"JNI_OnLoad", "Java_com_quonz_platform_AppPlatform_nativeLoadConfig",
                             "Java_com_quonz_platform_AppPlatform_nativeTimeLimit",
                             "Java_com_quonz_platform_AppPlatform_nativeDidFindMatch",
                             "Java_com_quonz_platform_AppPlatform_nativeMatchEnded",
                             "Java_com_quonz_platform_AppPlatform_nativeOnRealTimeMessageReceived",
                             "Java_com_quonz_platform_AppPlatform_nativeLookupPlayersOver"})
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    EXPECT_NE(JniUtils::getJavaVM(), nullptr);
}

TEST_F(QPlatformJniTest, ShareSendsTitleTwiceThenTextAndLinkThenPictureWhateverTheFlag) {
    for (bool flag : {true, false}) {
        QPlatform::share("A", "B", "C", flag);
        // The record starts with the Java method name, followed by its arguments. The third
        // argument, "C", is sent first and twice, and "A" and "B" arrive joined as one text.
        EXPECT_EQ(takeLastCall(), (std::vector<std::u16string>{u"shareMsg", u"C", u"C", u"AB", kPicture}))
            << "flag " << flag;
    }
}

TEST_F(QPlatformJniTest, TextsReachJavaExactly) {
    // A megabyte of text would show a fixed buffer cutting it short, and the multi-byte characters
    // appended to it below show that the end arrives whole.
    const std::string big(1 << 20, 'x');
    const struct {
        std::string utf8;
        std::u16string java;
    } cases[] = {
        {"monster \xF0\x9F\x98\x80!", u"monster \U0001F600!"},
        {std::string("before\0after", 12), std::u16string(u"before\0after", 12)},
        {big + "\xC3\xA9\xE6\xA0\x91\xF0\x9F\x8C\xB3",
         std::u16string(1 << 20, u'x') + u"\u00E9\u6811\U0001F333"},
        {"bad \xFF\xC0\x80 bytes", u"bad \uFFFD\uFFFD\uFFFD bytes"},
    };
    for (const auto& c : cases) {
        QPlatform::share(c.utf8, "", "t", false);
        auto call = takeLastCall();
        ASSERT_EQ(call.size(), 5u);
        // The link is empty, so element 3 is the text alone. A failure prints the two lengths, not
        // a megabyte of text.
        EXPECT_TRUE(call[3] == c.java) << "length " << call[3].size() << " vs " << c.java.size();
        QPlatform::openUrl(c.utf8);
        EXPECT_TRUE(takeLastCall() == (std::vector<std::u16string>{u"openUrl", c.java}));
    }
}

TEST_F(QPlatformJniTest, InterstitialPassesTheTwoGdtIdsToTheBridgeInstance) {
    SettingsDir settings(kSettings);
    // Loading writes to stderr; capturing keeps that out of the test output. The load comes first
    // because the interstitial uses the settings it keeps.
    testing::internal::CaptureStderr();
    callStatic("com/quonz/platform/AppPlatform", "nativeLoadConfig", "()V");
    testing::internal::GetCapturedStderr();
    QPlatform::showGDTInterstitial();
    // The two values are ADGDT_APP_ID and ADGDT_INTERSTITIAL_ID; the banner id that stands between
    // them in the file is not sent.
    EXPECT_EQ(takeLastCall(),
              (std::vector<std::u16string>{u"showGDTInterstitial", u"1000000001", u"3000000000000003"}));

    // Before the application has its bridge object there is nobody to call.
    jclass cls = jni->FindClass("com/quonz/platform/AppPlatform");
    jfieldID available = jni->GetStaticFieldID(cls, "available", "Z");
    jni->SetStaticBooleanField(cls, available, JNI_FALSE);
    // The counter runs on through the life of the VM, so the test compares it with an earlier
    // reading and not with a fixed number.
    int before = callStaticInt("com/quonz/platform/AppPlatform", "callCount");
    QPlatform::showGDTInterstitial();
    EXPECT_EQ(callStaticInt("com/quonz/platform/AppPlatform", "callCount"), before);
    EXPECT_FALSE(jni->ExceptionCheck());
    // A static field outlives the test in the shared VM; left false, it would silence the
    // interstitial in the tests that follow.
    jni->SetStaticBooleanField(cls, available, JNI_TRUE);
    jni->DeleteLocalRef(cls);
}

TEST_F(QPlatformJniTest, LoadConfigHandsTheNineSettingsToInitConfigAsAHashMapOfStrings) {
    SettingsDir settings(kSettings);
    // This comes after SettingsDir, whose constructor clears the setting variables. The
    // environment wins over the file, so ENV010 is expected below and not FAKE08.
    setenv("KTPLAY_KEY", "ENV010", 1);
    const int before = callStaticInt("com/quonz/platform/AppConfig", "callCount");
    testing::internal::CaptureStderr();
    callStatic("com/quonz/platform/AppPlatform", "nativeLoadConfig", "()V");
    std::string log = testing::internal::GetCapturedStderr();
    unsetenv("KTPLAY_KEY");
    EXPECT_EQ(callStaticInt("com/quonz/platform/AppConfig", "callCount"), before + 1);
    // The first line names the class of the map and the rest are its entries, so a lost, extra or
    // altered setting changes the text.
    EXPECT_EQ(callStaticString("com/quonz/platform/AppConfig", "describeLastConfig"),
              u16(u"java.util.HashMap\n"
                  u"ADGDT_APP_ID=1000000001\n"
                  u"ADGDT_BANNER_ID=2000000000000002\n"
                  u"ADGDT_INTERSTITIAL_ID=3000000000000003\n"
                  u"ADMOB_BANNER_ID=ca-app-pub-0000000000000000/0000000004\n"
                  u"ADMOB_INTERSTITIAL_ID=ca-app-pub-0000000000000000/0000000005\n"
                  u"CHARTBOOST_ID=000000000000000000000006\n"
                  u"CHARTBOOST_SIGNATURE=0000000000000000000000000000000000000007\n"
                  u"KTPLAY_KEY=ENV010\n"
                  u"KTPLAY_SECRET=0000000000000000000000000000000000000009"));
    EXPECT_NE(log.find("config load end!"), std::string::npos) << log;
    // These digits end the KTPLAY_SECRET value and occur in no other setting, so finding them
    // would mean that the secret was printed.
    EXPECT_EQ(log.find("0000000009"), std::string::npos) << "a setting reached the log";
}

TEST_F(QPlatformJniTest, SettingsAreReadOncePerConfigRequestAndKeptForTheInterstitial) {
    // The malformed line earns one warning each time the file is read, so counting warnings counts
    // reads.
    SettingsDir settings(std::string(kSettings) + "not a setting\n");
    const std::string file =
        engine::FileUtils::getInstance()->getWritablePath() + DeploymentSettings::kFileName;
    // Counts occurrences by searching again from one character past each hit.
    auto countIn = [](const std::string& log, const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
            ++n;
        return n;
    };
    testing::internal::CaptureStderr();
    callStatic("com/quonz/platform/AppPlatform", "nativeLoadConfig", "()V");
    // The file changes after the load, yet the three calls below still send 1000000001, which
    // shows that they use the kept settings. After the next load the later of the two ADGDT_APP_ID
    // lines wins and 1999999999 is sent.
    std::ofstream(file, std::ios::app) << "ADGDT_APP_ID=1999999999\n";
    for (int i = 0; i < 3; ++i) {
        QPlatform::showGDTInterstitial();
        EXPECT_EQ(takeLastCall(),
                  (std::vector<std::u16string>{u"showGDTInterstitial", u"1000000001", u"3000000000000003"}));
    }
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countIn(log, "is not KEY=value"), 1u) << log;

    // A fresh capture makes the count start again, so one warning here means that the second
    // request read the file once more, and the interstitial did not.
    testing::internal::CaptureStderr();
    callStatic("com/quonz/platform/AppPlatform", "nativeLoadConfig", "()V");
    QPlatform::showGDTInterstitial();
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(takeLastCall(),
              (std::vector<std::u16string>{u"showGDTInterstitial", u"1999999999", u"3000000000000003"}));
    EXPECT_EQ(countIn(log, "is not KEY=value"), 1u) << log;
}

TEST_F(QPlatformJniTest, HashMapTurnsEveryValueIntoText) {
    // Strings keep their text and integers become digits, while containers are reduced to the name
    // of their kind. Reals, booleans and empty values share "Unknown Object", so Java cannot tell
    // them apart.
    engine::ValueMap dict{{"text", "hello"},
                          {"seven", 7},
                          {"list", engine::ValueVector{1, "two"}},
                          {"nested", engine::ValueMap{{"a", 1}}},
                          {"real", 1.5},
                          {"flag", true},
                          {"none", engine::Value()}};
    jobject map = JniUtils::hashMapFromDictionary(jni, &dict);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(mapSize(jni, map), 7);
    const std::pair<const char*, std::u16string> expected[] = {
        {"text", u"hello"},          {"seven", u"7"},
        {"list", u"Array"},          {"nested", u"Dictionary"},
        {"real", u"Unknown Object"}, {"flag", u"Unknown Object"},
        {"none", u"Unknown Object"}};
    for (const auto& [key, text] : expected)
        EXPECT_EQ(mapGet(jni, map, key), text) << key;
    jni->DeleteLocalRef(map);

    // With an environment, a null dictionary still gives a map, an empty one, so the caller has a
    // reference to delete here too.
    jobject empty = JniUtils::hashMapFromDictionary(jni, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(mapSize(jni, empty), 0);
    jni->DeleteLocalRef(empty);
}

TEST_F(QPlatformJniTest, MissingJavaMethodOrClassIsANoOpWithNothingPending) {
    // Looked up as JNI_OnLoad does, against a class without the bridge's methods and a missing class.
    JavaBridgeRefs partial =
        JavaBridgeRefs::lookUp(jni, "java/lang/Object", "com/quonz/platform/NoSuchClass");
    // A failed class or method lookup in JNI leaves an error pending, and further lookups may not
    // run on top of it. Each miss therefore has to be cleared inside lookUp.
    EXPECT_FALSE(jni->ExceptionCheck());
    // java/lang/Object exists, so its class is held while the bridge methods it lacks stay null.
    // The missing class gives null for itself and its method. The HashMap method is found
    // whichever two names are passed.
    EXPECT_NE(partial.platform, nullptr);
    EXPECT_EQ(partial.openUrl, nullptr);
    EXPECT_EQ(partial.shareMsg, nullptr);
    EXPECT_EQ(partial.config, nullptr);
    EXPECT_EQ(partial.initConfig, nullptr);
    EXPECT_NE(partial.hashMapPut, nullptr);
    int before = callStaticInt("com/quonz/platform/AppPlatform", "callCount");
    // Here the class is valid and the method null; in the next call both are null.
    EXPECT_FALSE(JniUtils::callStaticVoid(jni, partial.platform, partial.openUrl, {"x"}));
    EXPECT_FALSE(JniUtils::callStaticVoid(jni, partial.config, partial.initConfig, {"x"}));
    EXPECT_FALSE(jni->ExceptionCheck());
    EXPECT_EQ(callStaticInt("com/quonz/platform/AppPlatform", "callCount"), before);
    // This set was looked up by the test itself, so the test has to give its references back.
    partial.release(jni);
}

TEST_F(QPlatformJniTest, LookupPlayersReachesTheDelegateOnlyForParsedJson) {
    RecordingDelegate d;
    // The literal is split because a raw string would keep \xF0 as four plain characters; the
    // middle piece supplies the real emoji bytes.
    callNative("nativeLookupPlayersOver", R"({"playerid":"p1","alias":"Ann)"
                                          "\xF0\x9F\x98\x80"
                                          R"("})");
    EXPECT_TRUE(d.players.empty()) << "no delegate yet";
    QPlatform::setMatchDelegate(&d);
    callNative("nativeLookupPlayersOver", R"({"playerid":"p1","alias":"Ann)"
                                          "\xF0\x9F\x98\x80"
                                          R"("})");
    // A number is handed over as its text, "42", while a nested object ends up as an empty string.
    callNative("nativeLookupPlayersOver", R"({"playerid":42,"alias":{"x":1}})");
    // The text null is well-formed JSON but holds no player, so it is dropped like the broken
    // ones.
    for (const char* bad : {"{", "", "null", "{\"playerid\":", "garbage"})
        callNative("nativeLookupPlayersOver", bad);
    ASSERT_EQ(d.players.size(), 2u);
    EXPECT_EQ(engine::valueAt(d.players[0], "playerid").asString(), "p1");
    EXPECT_EQ(engine::valueAt(d.players[0], "alias").asString(), "Ann\xF0\x9F\x98\x80");
    EXPECT_EQ(engine::valueAt(d.players[1], "playerid").asString(), "42");
    EXPECT_EQ(engine::valueAt(d.players[1], "alias").asString(), "");
}

TEST_F(QPlatformJniTest, RealTimeMessagesAreParsedAndDeepNestingIsRefused) {
    RecordingDelegate d;
    QPlatform::setMatchDelegate(&d);
    callNative("nativeOnRealTimeMessageReceived", R"({"move":[1,2],"who":"b"})");
    callNative("nativeOnRealTimeMessageReceived", "{\"move\":[1,");
    const size_t depth = 100000;
    callNative("nativeOnRealTimeMessageReceived", std::string(depth, '[') + std::string(depth, ']'));
    // Three messages went in. The truncated one and the one nested 100000 deep are dropped without
    // reaching the delegate.
    ASSERT_EQ(d.messages.size(), 1u);
    EXPECT_EQ(d.messages[0]["move"][1].asInt(), 2);
    EXPECT_EQ(d.messages[0]["who"].asString(), "b");
}

TEST_F(QPlatformJniTest, MatchEndedTellsTheDelegateOnceAndForgetsIt) {
    RecordingDelegate d;
    // With no delegate set, the end of a match has nobody to tell and must simply return.
    callStatic("com/quonz/platform/AppPlatform", "nativeMatchEnded", "()V");
    QPlatform::setMatchDelegate(&d);
    callStatic("com/quonz/platform/AppPlatform", "nativeMatchEnded", "()V");
    callStatic("com/quonz/platform/AppPlatform", "nativeMatchEnded", "()V");
    // The first end cleared the delegate, so the second found none and the count stays at 1.
    EXPECT_EQ(d.ended, 1);
    EXPECT_EQ(QPlatform::getMatchDelegate(), nullptr);
}

TEST_F(QPlatformJniTest, TimeLimitReportedTwiceFromTwoThreadsLeavesTheFlagSet) {
    QPlatform* p = QPlatform::getInstance();
    // The instance is shared by the whole process, so this requires that nothing has reported the
    // limit earlier.
    ASSERT_FALSE(p->timeLimitReached);
    callStatic("com/quonz/platform/AppPlatform", "nativeTimeLimit", "()V");
    EXPECT_TRUE(p->timeLimitReached);
    callStatic("com/quonz/platform/AppPlatform", "reportTimeLimitFromAnotherThread", "()V");
    EXPECT_TRUE(p->timeLimitReached);
}

// Java threads deliver match callbacks while the match ends on other threads and the game sets the
// delegate again: no callback may reach a delegate through a pointer that was cleared meanwhile.
TEST_F(QPlatformJniTest, CallbacksFromEightJavaThreadsRaceAMatchEndingSafely) {
    // Atomic counters, because the callbacks arrive on several Java threads at once.
    struct CountingDelegate : GCHelperDelegate {
        std::atomic<int> ended{0}, players{0}, messages{0};
        void matchEnded() override { ++ended; }
        void lookupPlayersOver(const engine::ValueMap& p) override {
            if (engine::valueAt(p, "alias").asString() == "\xEF\xBF\xBD") ++players;
        }
        void onRealTimeMessageReceived(const Json::Value& m) override {
            if (m.isMember("round")) ++messages;
        }
    } d;
    // A settings file every user can read: each load warns, from every thread at once.
    SettingsDir settings(kSettings, std::filesystem::perms::others_read);
    std::atomic<bool> done{false};
    // Each match end forgets the delegate, so this thread keeps setting it again; otherwise the
    // callbacks after the first end would find nobody to call.
    std::thread setter([&] {
        while (!done) {
            QPlatform::setMatchDelegate(&d);
            std::this_thread::yield();
        }
    });
    jclass cls = jni->FindClass("com/quonz/platform/AppPlatform");
    jmethodID run = jni->GetStaticMethodID(cls, "callEveryNativeFromThreads", "(II)V");
    jni->CallStaticVoidMethod(cls, run, jint{8}, jint{500});
    // The setter must be stopped and joined before the delegate is cleared. Otherwise it could set
    // d once more after the clear and leave a pointer to a local object that is about to go away.
    done = true;
    setter.join();
    QPlatform::setMatchDelegate(nullptr);
    jni->DeleteLocalRef(cls);
    EXPECT_FALSE(jni->ExceptionCheck());
    // No exact count is possible: a callback that falls between a match end and the next set finds
    // no delegate and is not counted.
    EXPECT_GT(d.ended.load(), 0);
    EXPECT_GT(d.players.load(), 0) << "a lone surrogate reaches the delegate as U+FFFD";
    EXPECT_GT(d.messages.load(), 0);
}

TEST_F(QPlatformJniTest, AHundredThousandCallsLeakNoLocalReference) {
    SettingsDir settings(kSettings);
    engine::ValueMap dict{{"a", "b"}, {"n", 3}};
    // In a frame of 16 references CheckJNI reports the first call that leaves more than 16 + 32 alive.
    ASSERT_EQ(jni->PushLocalFrame(16), 0);
    // The game calls the bridge from inside one long native call (the launcher's), so a leaked
    // reference per call would pile up for the whole game.
    for (int i = 0; i < 100000; ++i) {
        switch (i % 4) {
        case 0:
            // This case sees i = 0, 4, 8 and so on, so i % 8 == 0 alternates the flag between true
            // and false.
            QPlatform::share("text", "link", "title", i % 8 == 0);
            break;
        case 1:
            QPlatform::openUrl("https://example.com/");
            break;
        case 2:
            QPlatform::showGDTInterstitial();
            break;
        default:
            // The map is handed to the caller, who deletes it. The other three calls return no
            // reference and have to clean up after themselves.
            jni->DeleteLocalRef(JniUtils::hashMapFromDictionary(jni, &dict));
        }
    }
    jni->PopLocalFrame(nullptr);
    EXPECT_EQ(takeVmOutput().find("JNI local refs"), std::string::npos);

    // The same watch sees a leak: 60 references alive in a frame of 16 (CheckJNI allows 32 more).
    ASSERT_EQ(jni->PushLocalFrame(16), 0);
    for (int i = 0; i < 60; ++i)
        jni->NewStringUTF("leak");
    jni->PopLocalFrame(nullptr);
    // Taking the output also empties it, so the warning provoked here on purpose does not fail the
    // check in TearDown.
    EXPECT_NE(takeVmOutput().find("JNI local refs"), std::string::npos);
}

TEST_F(QPlatformJniTest, UnloadForgetsTheJavaClassesAndALoadFindsThemAgain) {
    JavaVM* vm = JniUtils::getJavaVM();
    ASSERT_NE(vm, nullptr);
    // Set before the unload, since openUrl is called below with no Java side to take it, and set
    // back at the end.
    QPlatform::setDesktopProgramsEnabled(false);
    JNI_OnUnload(vm, nullptr);
    EXPECT_EQ(JavaBridgeRefs::installed(), nullptr);
    EXPECT_EQ(JniUtils::getEnv(), nullptr);
    // The helper gets its environment from the test's own VM pointer and not from JniUtils, so it
    // still works while the bridge is unloaded.
    const int before = callStaticInt("com/quonz/platform/AppPlatform", "callCount");
    QPlatform::openUrl("https://example.com/unloaded");
    EXPECT_EQ(callStaticInt("com/quonz/platform/AppPlatform", "callCount"), before);

    // The VM goes on running for later tests, so the bridge has to be loaded again before this one
    // ends.
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_6);
    QPlatform::openUrl("https://example.com/loaded");
    EXPECT_EQ(takeLastCall(), (std::vector<std::u16string>{u"openUrl", u"https://example.com/loaded"}));
    QPlatform::setDesktopProgramsEnabled(true);
}
