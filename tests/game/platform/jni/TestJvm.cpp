/*
 * Starts one JVM for the test process and offers small helpers to call static Java methods and
 * read their results as UTF-16. The first env() call creates the VM with JNI checking on, binds
 * the native callbacks and runs JNI_OnLoad. What the VM prints is collected in a shared buffer.
 * The fixture empties that buffer before a test and searches it afterwards, so that JNI misuse
 * fails the test in which it happened.
 */
#include "TestJvm.h"

#include "platform/JniExports.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace testjvm {

namespace {

// The VM may print from its own threads or from those of a test, so the buffer is reached under
// this lock.
std::mutex gOutputMutex;
std::string gOutput;

// The JVM routes everything it prints (tty included) through this hook when one is given.
__attribute__((format(printf, 2, 0))) jint JNICALL captureVmOutput(FILE*, const char* format, va_list args) {
    char buf[4096];
    int n = std::vsnprintf(buf, sizeof buf, format, args);
    if (n > 0) {
        std::lock_guard<std::mutex> lock(gOutputMutex);
        // vsnprintf returns the full length even when it had to cut the text: for 5000 characters
        // buf holds 4095, and copying n would read past its end.
        gOutput.append(buf, static_cast<size_t>(std::min<int>(n, sizeof buf - 1)));
    }
    return n;
}

// The VM looks for native methods in libraries loaded through System.loadLibrary. The callbacks
// did not come that way, so they are registered by hand. A missing one aborts the run, since the
// tests depend on them.
void bindNatives(JNIEnv* e) {
    struct Native {
        const char* name;
        const char* sig;
    };
    const Native natives[] = {{"nativeLoadConfig", "()V"},
                              {"nativeTimeLimit", "()V"},
                              {"nativeDidFindMatch", "(Ljava/lang/String;)V"},
                              {"nativeMatchEnded", "()V"},
                              {"nativeOnRealTimeMessageReceived", "(Ljava/lang/String;)V"},
                              {"nativeLookupPlayersOver", "(Ljava/lang/String;)V"}};
    std::vector<JNINativeMethod> methods;
    for (const Native& n : natives) {
        // Found by exported name, the way the JVM resolves a native method in a loaded library.
        std::string symbol = std::string("Java_com_quonz_platform_AppPlatform_") + n.name;
        void* fn = dlsym(RTLD_DEFAULT, symbol.c_str());
        if (!fn) {
            std::fprintf(stderr, "exported callback missing: %s\n", symbol.c_str());
            std::abort();
        }
        methods.push_back({const_cast<char*>(n.name), const_cast<char*>(n.sig), fn});
    }
    jclass cls = e->FindClass("com/quonz/platform/AppPlatform");
    if (!cls || e->RegisterNatives(cls, methods.data(), static_cast<jint>(methods.size())) != 0) {
        e->ExceptionDescribe();
        std::abort();
    }
    e->DeleteLocalRef(cls);
}

JavaVM* startVm() {
    // Must stay alive until JNI_CreateJavaVM returns, because the option holds a bare pointer into
    // this string.
    std::string classPath = std::string("-Djava.class.path=") + BRUMBLET_JAVA_CLASSES;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        // Leave SIGINT/SIGTERM and friends to the test runner.
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("-Xmx256m"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureVmOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the VM does not know then stops the start, so the tests cannot run with JNI
    // checking silently left out.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* e = nullptr;
    if (JNI_CreateJavaVM(&vm, &e, &args) != JNI_OK) {
        std::fprintf(stderr, "could not start the JVM\n");
        std::abort();
    }
    bindNatives(static_cast<JNIEnv*>(e));
    // As the application's System.loadLibrary would.
    JNI_OnLoad(vm, nullptr);
    return vm;
}

} // namespace

JNIEnv* env() {
    // A static local runs startVm() once, on first use.
    static JavaVM* vm = startVm();
    void* e = nullptr;
    // The environment belongs to the calling thread. The thread that created the VM is attached
    // already; a thread that is not attached would get null.
    vm->GetEnv(&e, JNI_VERSION_1_6);
    return static_cast<JNIEnv*>(e);
}

std::string takeVmOutput() {
    std::lock_guard<std::mutex> lock(gOutputMutex);
    std::string out;
    // Swapping hands over the text and leaves the buffer empty, so each piece of output is seen by
    // one caller.
    out.swap(gOutput);
    return out;
}

std::u16string units(JNIEnv* e, jstring s) {
    if (!s) return u"<null>";
    // The length is in UTF-16 units and the copy is unit by unit, so NULs and lone surrogates
    // arrive as Java holds them.
    std::u16string out(static_cast<size_t>(e->GetStringLength(s)), u'\0');
    e->GetStringRegion(s, 0, static_cast<jsize>(out.size()), reinterpret_cast<jchar*>(out.data()));
    return out;
}

std::vector<std::u16string> takeLastCall() {
    JNIEnv* e = env();
    jclass cls = e->FindClass("com/quonz/platform/AppPlatform");
    jmethodID m = e->GetStaticMethodID(cls, "takeLastCall", "()[Ljava/lang/String;");
    auto arr = static_cast<jobjectArray>(e->CallStaticObjectMethod(cls, m));
    std::vector<std::u16string> out;
    // Most JNI calls are not allowed while an exception is pending, so the array is not touched
    // after a throw. TearDown clears the exception.
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        ADD_FAILURE() << "takeLastCall threw";
        return out;
    }
    for (jsize i = 0; i < e->GetArrayLength(arr); ++i) {
        auto s = static_cast<jstring>(e->GetObjectArrayElement(arr, i));
        EXPECT_FALSE(e->ExceptionCheck());
        out.push_back(units(e, s));
        // Freed inside the loop so that local references do not pile up with the length of the
        // array.
        e->DeleteLocalRef(s);
    }
    e->DeleteLocalRef(arr);
    e->DeleteLocalRef(cls);
    return out;
}

void callStatic(const char* clsName, const char* method, const char* sig, jobject arg) {
    JNIEnv* e = env();
    jclass cls = e->FindClass(clsName);
    jmethodID m = e->GetStaticMethodID(cls, method, sig);
    // ASSERT_NE returns from the function on failure, which gtest allows only where the return
    // type is void.
    ASSERT_NE(m, nullptr) << method;
    if (arg)
        e->CallStaticVoidMethod(cls, m, arg);
    else
        e->CallStaticVoidMethod(cls, m);
    EXPECT_FALSE(e->ExceptionCheck()) << method << " threw";
    // Cleared after being reported, so that later JNI calls in the same test still work.
    e->ExceptionClear();
    e->DeleteLocalRef(cls);
}

int callStaticInt(const char* clsName, const char* method) {
    JNIEnv* e = env();
    jclass cls = e->FindClass(clsName);
    jmethodID m = e->GetStaticMethodID(cls, method, "()I");
    jint v = e->CallStaticIntMethod(cls, m);
    EXPECT_FALSE(e->ExceptionCheck()) << method << " threw";
    e->DeleteLocalRef(cls);
    return v;
}

std::u16string callStaticString(const char* clsName, const char* method) {
    JNIEnv* e = env();
    jclass cls = e->FindClass(clsName);
    jmethodID m = e->GetStaticMethodID(cls, method, "()Ljava/lang/String;");
    auto s = static_cast<jstring>(e->CallStaticObjectMethod(cls, m));
    EXPECT_FALSE(e->ExceptionCheck()) << method << " threw";
    std::u16string out = units(e, s);
    e->DeleteLocalRef(s);
    e->DeleteLocalRef(cls);
    return out;
}

void JvmTest::SetUp() {
    // env() comes first because it may start the VM; whatever that prints is then thrown away by
    // the next line.
    jni = env();
    takeVmOutput();
}

void JvmTest::TearDown() {
    // The exception is reported and then cleared, so that it does not spill into the next test.
    EXPECT_FALSE(jni->ExceptionCheck()) << "a Java exception was left pending";
    jni->ExceptionClear();
    std::string out = takeVmOutput();
    // With -Xcheck:jni the VM reports misuse as printed text, not as an error code, so the output
    // has to be searched for it.
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    EXPECT_EQ(out.find("FATAL"), std::string::npos) << out;
}

} // namespace testjvm
