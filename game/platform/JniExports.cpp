/*
 * Carries calls from the Java VM into the game: loading and unloading set up and tear down the
 * bridge, while the callbacks turn their Java strings into UTF-8 and pass them on to QPlatform.
 * Loading also installs the class and method references that calls in the other direction look up.
 * The callbacks keep no state here and run on whichever thread Java calls from.
 */
#include "platform/JniExports.h"

#include "engine/base/Log.h"
#include "platform/JavaBridgeRefs.h"
#include "platform/JniUtils.h"
#include "platform/QPlatform.h"

#include <exception>

namespace {

// Nothing may unwind into the JVM: a C++ exception crossing a JNI frame ends the process.
template <typename F> void guarded(const char* name, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        engine::log(std::string("bridge callback ") + name + " failed: " + e.what());
    } catch (...) {
        engine::log(std::string("bridge callback ") + name + " failed");
    }
}

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Runs with the class loader of the class that loaded the library: the only moment the application's
    // classes can be found from here.
    JavaBridgeRefs::install(
        static_cast<JNIEnv*>(env),
        JavaBridgeRefs::lookUp(static_cast<JNIEnv*>(env), QPlatform::kBridgeClass, QPlatform::kConfigClass));
    // Published after the references are installed: getEnv() returns null until this store, so a
    // thread that gets an environment from it also finds the references in place.
    JniUtils::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    // The reverse of loading: with the VM gone first, new getEnv() calls return null before the
    // references are deleted. The environment below therefore has to come from the vm parameter.
    JniUtils::setJavaVM(nullptr);
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) JavaBridgeRefs::uninstall(static_cast<JNIEnv*>(env));
}

JNIEXPORT void JNICALL Java_com_quonz_platform_AppPlatform_nativeLoadConfig(JNIEnv*, jobject) {
    guarded("nativeLoadConfig", [] { QPlatform::loadConfig(); });
}

JNIEXPORT void JNICALL Java_com_quonz_platform_AppPlatform_nativeTimeLimit(JNIEnv*, jobject) {
    QPlatform::getInstance()->reportTimeLimit();
}

JNIEXPORT void JNICALL Java_com_quonz_platform_AppPlatform_nativeDidFindMatch(JNIEnv* env, jobject,
                                                                              jstring players) {
    // The conversion runs inside the guard too, so a failed allocation there is caught as well.
    // "12 players" gives 12; a null string becomes "" and gives 0.
    guarded("nativeDidFindMatch",
            [&] { QPlatform::didFindMatch(QPlatform::leadingNumber(JniUtils::toUtf8(env, players))); });
}

JNIEXPORT void JNICALL Java_com_quonz_platform_AppPlatform_nativeMatchEnded(JNIEnv*, jobject) {
    guarded("nativeMatchEnded", [] { QPlatform::matchEnded(); });
}

JNIEXPORT void JNICALL Java_com_quonz_platform_AppPlatform_nativeOnRealTimeMessageReceived(JNIEnv* env,
                                                                                           jobject,
                                                                                           jstring json) {
    guarded("nativeOnRealTimeMessageReceived",
            [&] { QPlatform::realTimeMessageReceived(JniUtils::toUtf8(env, json)); });
}

JNIEXPORT void JNICALL Java_com_quonz_platform_AppPlatform_nativeLookupPlayersOver(JNIEnv* env, jobject,
                                                                                   jstring json) {
    guarded("nativeLookupPlayersOver", [&] { QPlatform::lookupPlayersOver(JniUtils::toUtf8(env, json)); });
}
}
