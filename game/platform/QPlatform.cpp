#include "platform/QPlatform.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "platform/DeploymentSettings.h"
#include "platform/DesktopHost.h"
#include "platform/JniExports.h"
#include "platform/JniUtils.h"

#include <atomic>

const void* const QPlatform::kJavaEntryPoints[] = {
    reinterpret_cast<const void*>(&JNI_OnLoad),
    reinterpret_cast<const void*>(&Java_com_quonz_platform_AppPlatform_nativeLoadConfig),
    reinterpret_cast<const void*>(&Java_com_quonz_platform_AppPlatform_nativeTimeLimit),
    reinterpret_cast<const void*>(&Java_com_quonz_platform_AppPlatform_nativeDidFindMatch),
    reinterpret_cast<const void*>(&Java_com_quonz_platform_AppPlatform_nativeMatchEnded),
    reinterpret_cast<const void*>(&Java_com_quonz_platform_AppPlatform_nativeOnRealTimeMessageReceived),
    reinterpret_cast<const void*>(&Java_com_quonz_platform_AppPlatform_nativeLookupPlayersOver),
};

namespace {

std::vector<QPlatform::Request> gRequests;
std::atomic<bool> gDesktopPrograms{true};
constexpr size_t kMaxRequests = 256;

} // namespace

void QPlatform::record(std::string operation, std::vector<std::string> args) {
    if (gRequests.size() >= kMaxRequests) gRequests.erase(gRequests.begin());
    gRequests.push_back({std::move(operation), std::move(args)});
}

std::vector<QPlatform::Request> QPlatform::takeRequests() {
    std::vector<Request> out;
    out.swap(gRequests);
    return out;
}

void QPlatform::setDesktopProgramsEnabled(bool enabled) {
    gDesktopPrograms = enabled;
}

QPlatform* QPlatform::getInstance() {
    static QPlatform* instance = new QPlatform();
    return instance;
}

void QPlatform::openUrl(const std::string& url) {
    record("openUrl", {url});
    if (JNIEnv* env = JniUtils::getEnv()) {
        JniUtils::callStaticVoid(env, kBridgeClass, "openUrl", "(Ljava/lang/String;)V", {url});
        return;
    }
    if (gDesktopPrograms) DesktopHost::reapInBackground(DesktopHost::openUrl(url));
}

void QPlatform::share(const std::string& text, const std::string& link, const std::string& title, bool) {
    std::string message = text + link;
    record("share", {title, title, message, kSharePicture});
    if (JNIEnv* env = JniUtils::getEnv()) {
        JniUtils::callStaticVoid(
            env, kBridgeClass, "shareMsg",
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
            {title, title, message, kSharePicture});
        return;
    }
    // The desktop cannot tell when a share is done, so it posts no success: leaving the window for the
    // place the text is pasted sends the game to the background, and that notification does the work.
    // The share picture stays in the writable directory for the player to attach.
    if (gDesktopPrograms) DesktopHost::copyToClipboard(message);
}

void QPlatform::showGDTInterstitial() {
    record("showGDTInterstitial", {});
    JNIEnv* env = JniUtils::getEnv();
    if (!env) return;
    LocalRef<jclass> cls(env, JniUtils::findClass(env, kBridgeClass));
    if (!cls) return;
    std::string sig = std::string("()L") + kBridgeClass + ";";
    jmethodID get = env->GetStaticMethodID(cls.get(), "getAppPlatform", sig.c_str());
    if (JniUtils::clearException(env) || !get) return;
    LocalRef<jobject> bridge(env, env->CallStaticObjectMethod(cls.get(), get));
    if (JniUtils::clearException(env) || !bridge) return;
    jmethodID show =
        env->GetMethodID(cls.get(), "showGDTInterstitial", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (JniUtils::clearException(env) || !show) return;
    DeploymentSettings settings = DeploymentSettings::load();
    LocalRef<jstring> appId(env, JniUtils::newString(env, settings.get("ADGDT_APP_ID")));
    LocalRef<jstring> adId(env, JniUtils::newString(env, settings.get("ADGDT_INTERSTITIAL_ID")));
    if (!appId || !adId) return;
    env->CallVoidMethod(bridge.get(), show, appId.get(), adId.get());
    JniUtils::clearException(env);
}

void QPlatform::showLeaderboard() {
    record("showLeaderboard", {});
    showKTLeaderboard();
}

void QPlatform::reportScore(int score, const std::string& leaderboardId) {
    record("reportScore", {std::to_string(score), leaderboardId});
    reportScoreToKT(score, leaderboardId);
}

void QPlatform::showKTLeaderboard() {}

void QPlatform::reportScoreToKT(int, const std::string&) {}

void QPlatform::didFindMatch(int) {}

void QPlatform::tickPlayTime(double seconds) {
    engine::Director* director = engine::Director::peekInstance();
    if (!director || !director->isAnimating()) return;
    if (playTimeLimit_.tick(seconds)) reportTimeLimit();
}
