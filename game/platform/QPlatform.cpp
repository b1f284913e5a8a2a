#include "platform/QPlatform.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "platform/DeploymentSettings.h"
#include "platform/DesktopHost.h"
#include "platform/JavaBridgeRefs.h"
#include "platform/JniUtils.h"

#include <atomic>
#include <mutex>

namespace {

// Calls come from the game's thread and from the Java part's; the lock keeps the observer whole.
std::mutex gObserverMutex;
QPlatform::RequestObserver gObserver;
std::atomic<bool> gDesktopPrograms{true};

} // namespace

void QPlatform::record(std::string operation, std::vector<std::string> args) {
    std::lock_guard<std::mutex> lock(gObserverMutex);
    if (gObserver) gObserver(Request{std::move(operation), std::move(args)});
}

void QPlatform::setRequestObserver(RequestObserver observer) {
    std::lock_guard<std::mutex> lock(gObserverMutex);
    gObserver = std::move(observer);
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
        if (const JavaBridgeRefs* java = JavaBridgeRefs::installed())
            JniUtils::callStaticVoid(env, java->platform, java->openUrl, {url});
        return;
    }
    if (gDesktopPrograms) DesktopHost::reapInBackground(DesktopHost::openUrl(url));
}

void QPlatform::share(const std::string& text, const std::string& link, const std::string& title, bool) {
    std::string message = text + link;
    record("share", {title, title, message, kSharePicture});
    if (JNIEnv* env = JniUtils::getEnv()) {
        if (const JavaBridgeRefs* java = JavaBridgeRefs::installed())
            JniUtils::callStaticVoid(env, java->platform, java->shareMsg,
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
    const JavaBridgeRefs* java = JavaBridgeRefs::installed();
    if (!env || !java || !java->getAppPlatform || !java->showGDTInterstitial) return;
    LocalRef<jobject> bridge(env, env->CallStaticObjectMethod(java->platform, java->getAppPlatform));
    if (JniUtils::clearException(env) || !bridge) return;
    DeploymentSettings settings = DeploymentSettings::kept();
    JniUtils::callVoid(env, bridge.get(), java->showGDTInterstitial,
                       {settings.get("ADGDT_APP_ID"), settings.get("ADGDT_INTERSTITIAL_ID")});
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
