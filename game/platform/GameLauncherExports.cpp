/*
 * Lets a Java host run the game on the calling thread or on a new one. Both entry points turn the
 * Java array into a command line and hand it to runCommandLine, which returns the game's exit
 * status, or 1 if an exception ended it.
 */
#include "platform/GameLauncherExports.h"

#include "app/GameMain.h"
#include "engine/base/Log.h"
#include "platform/JniUtils.h"

#include <exception>
#include <string>
#include <thread>
#include <vector>

namespace {

// The program name the game sees; assets are then found beside the library's build tree or install.
constexpr const char* kProgramName = "brumblet";

std::vector<std::string> commandLine(JNIEnv* env, jobjectArray args) {
    std::vector<std::string> line{kProgramName};
    jsize count = args ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < count; ++i) {
        LocalRef<jstring> arg(env, static_cast<jstring>(env->GetObjectArrayElement(args, i)));
        // A failed read ends the list here; the arguments already gathered are still used.
        if (JniUtils::clearException(env)) break;
        line.push_back(JniUtils::toUtf8(env, arg.get()));
    }
    return line;
}

int runCommandLine(std::vector<std::string> line) {
    std::vector<char*> argv;
    for (std::string& a : line)
        argv.push_back(a.data());
    // As in main, argv ends with a null that the count leaves out. The pointers refer to line's
    // own strings, so line must outlive the run.
    argv.push_back(nullptr);
    try {
        return runGame(static_cast<int>(line.size()), argv.data());
    } catch (const std::exception& e) {
        // Nothing may unwind into the JVM.
        engine::log(std::string("the game ended with an error: ") + e.what());
    } catch (...) {
        engine::log("the game ended with an error");
    }
    return 1;
}

} // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_com_quonz_brumblet_GameLauncher_nativeRunGame(JNIEnv* env, jclass,
                                                                          jobjectArray args) {
    return runCommandLine(commandLine(env, args));
}

JNIEXPORT jint JNICALL Java_com_quonz_brumblet_GameLauncher_nativeRunGameOnOwnThread(JNIEnv* env, jclass,
                                                                                     jobjectArray args) {
    int status = 1;
    // The capture is evaluated on the calling thread, as it must be: a JNIEnv is valid only on its
    // own thread. The join keeps the captured status alive and makes it ready to read.
    std::thread game(
        [&status, line = commandLine(env, args)]() mutable { status = runCommandLine(std::move(line)); });
    game.join();
    return status;
}
}
