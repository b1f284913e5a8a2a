/*
 * Resolves the Java classes and method ids once and publishes them to all threads through one
 * atomic pointer. lookUp builds a set, install stores a heap copy of it, and uninstall takes that
 * copy back, releases its global references and deletes it. A pointer obtained from installed must
 * not be used after that.
 */
#include "platform/JavaBridgeRefs.h"

#include "engine/base/Log.h"
#include "platform/JniUtils.h"

#include <atomic>
#include <string>

namespace {

// Written only by JNI_OnLoad and JNI_OnUnload, which the VM runs before any other call into the
// library and after the last one; read by every call in between.
std::atomic<JavaBridgeRefs*> gInstalled{nullptr};

// FindClass returns a local reference, which ends when the native call returns to Java, so it is
// exchanged for a global one. A failed lookup also leaves an exception pending, which must be
// cleared before further JNI calls.
jclass globalClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (JniUtils::clearException(env) || !local) {
        engine::logOnce(std::string("JniUtils: Java class missing: ") + name);
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

jmethodID method(JNIEnv* env, jclass cls, bool isStatic, const char* name, const char* signature) {
    // A missing class was already logged by globalClass, so its methods quietly become null too.
    if (!cls) return nullptr;
    jmethodID id =
        isStatic ? env->GetStaticMethodID(cls, name, signature) : env->GetMethodID(cls, name, signature);
    if (JniUtils::clearException(env) || !id) {
        engine::logOnce(std::string("JniUtils: Java method missing: ") + name + signature);
        return nullptr;
    }
    return id;
}

} // namespace

JavaBridgeRefs JavaBridgeRefs::lookUp(JNIEnv* env, const char* platformClass, const char* configClass) {
    JavaBridgeRefs r;
    r.platform = globalClass(env, platformClass);
    r.openUrl = method(env, r.platform, true, "openUrl", "(Ljava/lang/String;)V");
    r.shareMsg = method(env, r.platform, true, "shareMsg",
                        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    // The method returns an instance of its own class, so the signature follows the name: a/B
    // gives ()La/B; and the name must therefore use slashes.
    std::string instanceSig = std::string("()L") + platformClass + ";";
    r.getAppPlatform = method(env, r.platform, true, "getAppPlatform", instanceSig.c_str());
    r.showGDTInterstitial =
        method(env, r.platform, false, "showGDTInterstitial", "(Ljava/lang/String;Ljava/lang/String;)V");
    r.config = globalClass(env, configClass);
    r.initConfig = method(env, r.config, true, "initConfig", "(Ljava/util/HashMap;)V");
    r.hashMap = globalClass(env, "java/util/HashMap");
    // JNI looks constructors up as instance methods named <init> that return void; this one takes
    // an int.
    r.hashMapInit = method(env, r.hashMap, false, "<init>", "(I)V");
    r.hashMapPut =
        method(env, r.hashMap, false, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    return r;
}

void JavaBridgeRefs::release(JNIEnv* env) {
    // Walks the addresses of the fields, so that the fields themselves are nulled. Method ids are
    // not references and need no deletion.
    for (jclass* cls : {&platform, &config, &hashMap}) {
        if (*cls) env->DeleteGlobalRef(*cls);
        *cls = nullptr;
    }
    *this = JavaBridgeRefs();
}

void JavaBridgeRefs::install(JNIEnv* env, const JavaBridgeRefs& refs) {
    uninstall(env);
    // The copy shares the caller's global references and now owns them, so the caller must not
    // release its own set.
    gInstalled.store(new JavaBridgeRefs(refs));
}

void JavaBridgeRefs::uninstall(JNIEnv* env) {
    // The exchange hands the pointer to one caller only; a repeated uninstall gets null and does
    // nothing.
    JavaBridgeRefs* previous = gInstalled.exchange(nullptr);
    if (previous) {
        previous->release(env);
        delete previous;
    }
}

const JavaBridgeRefs* JavaBridgeRefs::installed() {
    return gInstalled.load();
}
