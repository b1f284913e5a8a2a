#pragma once
#include <jni.h>

/// The Java classes and methods the bridge calls, looked up once when the library is loaded. Held as
/// global references, so every thread (the Java part's, the game's, one the bridge attached itself) uses
/// them whatever class loader it would see: on a phone, FindClass from a native thread sees only the
/// system classes. A missing class or method is left null and makes its operations do nothing.
struct JavaBridgeRefs {
    jclass platform = nullptr;
    jmethodID openUrl = nullptr;
    jmethodID shareMsg = nullptr;
    jmethodID getAppPlatform = nullptr;
    jmethodID showGDTInterstitial = nullptr;
    jclass config = nullptr;
    jmethodID initConfig = nullptr;
    jclass hashMap = nullptr;
    jmethodID hashMapInit = nullptr;
    jmethodID hashMapPut = nullptr;

    /// Looks the bridge up through the calling thread's class loader (JNI_OnLoad runs with the loader
    /// of the class that loaded the library); leaves no exception pending.
    static JavaBridgeRefs lookUp(JNIEnv* env, const char* platformClass, const char* configClass);
    /// Deletes the global references.
    void release(JNIEnv* env);

    /// Makes these the references every call uses (JNI_OnLoad), replacing and releasing earlier ones.
    static void install(JNIEnv* env, const JavaBridgeRefs& refs);
    /// Forgets and releases the installed references (JNI_OnUnload).
    static void uninstall(JNIEnv* env);
    /// The installed references; null before JNI_OnLoad and after JNI_OnUnload.
    static const JavaBridgeRefs* installed();
};
