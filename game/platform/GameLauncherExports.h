#pragma once
// The native methods of our own launcher class, com.quonz.brumblet.GameLauncher: how a Java host starts
// the game.
#include <jni.h>

extern "C" {
/// Runs the whole game with these arguments (as after the program name on a command line) on the
/// calling thread, and returns its exit status once it ends.
JNIEXPORT jint JNICALL Java_com_quonz_brumblet_GameLauncher_nativeRunGame(JNIEnv* env, jclass launcher,
                                                                          jobjectArray args);
/// The same on a native thread of the game's own, which the bridge attaches to the VM when the game first
/// calls the Java part; the calling thread waits for it.
JNIEXPORT jint JNICALL Java_com_quonz_brumblet_GameLauncher_nativeRunGameOnOwnThread(JNIEnv* env,
                                                                                     jclass launcher,
                                                                                     jobjectArray args);
}
