/*
 * Declares the library's entry points with C linkage, since the VM looks them up by exact,
 * unmangled symbol name. The load and unload hooks have fixed names; the others spell out package,
 * class and method after "Java_". Renaming or moving a method on the Java side needs the same
 * change here, or its first call throws UnsatisfiedLinkError.
 */
#pragma once
// The functions the Java part binds to its native methods of com.quonz.platform.AppPlatform, by name.
#include <jni.h>

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void* reserved);
JNIEXPORT void JNICALL Java_com_quonz_platform_AppPlatform_nativeLoadConfig(JNIEnv* env, jobject caller);
JNIEXPORT void JNICALL Java_com_quonz_platform_AppPlatform_nativeTimeLimit(JNIEnv* env, jobject caller);
// The player count arrives as text, and only its leading digits are used.
JNIEXPORT void JNICALL Java_com_quonz_platform_AppPlatform_nativeDidFindMatch(JNIEnv* env, jobject caller,
                                                                              jstring players);
JNIEXPORT void JNICALL Java_com_quonz_platform_AppPlatform_nativeMatchEnded(JNIEnv* env, jobject caller);
JNIEXPORT void JNICALL Java_com_quonz_platform_AppPlatform_nativeOnRealTimeMessageReceived(JNIEnv* env,
                                                                                           jobject caller,
                                                                                           jstring json);
JNIEXPORT void JNICALL Java_com_quonz_platform_AppPlatform_nativeLookupPlayersOver(JNIEnv* env,
                                                                                   jobject caller,
                                                                                   jstring json);
}
