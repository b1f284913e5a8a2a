#pragma once
// One real JVM per test process (a JVM cannot be created twice), started on first use with the Java
// stand-ins on its class path, -Xcheck:jni on, and the bridge's exported callbacks bound by name.
#include <jni.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testjvm {

/// The test thread's environment; starts the JVM the first time.
JNIEnv* env();
/// Everything the JVM printed so far (CheckJNI warnings included); clears it.
std::string takeVmOutput();
/// The exact UTF-16 units of a Java string.
std::u16string units(JNIEnv* env, jstring s);
/// AppPlatform.takeLastCall(): the method name, then its arguments, as UTF-16.
std::vector<std::u16string> takeLastCall();
/// Calls a static Java method of the stand-in class with no arguments or one text, "V" or "I" result.
void callStatic(const char* cls, const char* method, const char* sig, jobject arg = nullptr);
int callStaticInt(const char* cls, const char* method);
/// Calls a static String-returning method and returns its text as UTF-16.
std::u16string callStaticString(const char* cls, const char* method);

/// A test that runs with the JVM and fails when the JVM complained (a CheckJNI warning, say).
class JvmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    JNIEnv* jni = nullptr;
};

} // namespace testjvm
