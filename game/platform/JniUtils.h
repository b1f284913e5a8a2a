#pragma once
#include "engine/base/Value.h"

#include <jni.h>

#include <string>
#include <string_view>

/// The native side's access to the Java VM: the attached VM, text conversion in both directions, and the
/// lookup-or-do-nothing pattern every call into the Java part follows.
class JniUtils {
public:
    /// Remembers the VM (from JNI_OnLoad, or a test that created one); null detaches the bridge.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    /// The calling thread's environment, attaching the thread when needed; null when no VM is set.
    static JNIEnv* getEnv();

    /// A Java string holding exactly the UTF-8 text (NULs and 4-byte sequences included); invalid bytes
    /// become U+FFFD. Null only when the VM is out of memory.
    static jstring newString(JNIEnv* env, std::string_view utf8);
    /// The UTF-8 form of a Java string; "" for null.
    static std::string toUtf8(JNIEnv* env, jstring text);
    /// UTF-8 to UTF-16 and back, without the modified UTF-8 that the JNI's own UTF functions use.
    static std::u16string utf8ToUtf16(std::string_view utf8);
    static std::string utf16ToUtf8(std::u16string_view utf16);

    /// Clears a pending Java exception; true when there was one.
    static bool clearException(JNIEnv* env);
    /// A new java.util.HashMap of text keys and values made from the dictionary (null gives an empty map).
    /// Values become text: dictionaries "Dictionary", arrays "Array", texts themselves, integers their
    /// digits, anything else "Unknown Object". Null when HashMap was not found when the library loaded.
    static jobject hashMapFromDictionary(JNIEnv* env, const engine::ValueMap* dictionary);
    /// The text a dictionary value becomes in a Java map.
    static std::string mapText(const engine::Value& value);

    /// Calls a static void method whose arguments are all texts; false (and nothing pending) when the
    /// class or method is missing (null) or the call threw.
    static bool callStaticVoid(JNIEnv* env, jclass cls, jmethodID method,
                               std::initializer_list<std::string_view> texts);
    /// The same for an instance method of the object.
    static bool callVoid(JNIEnv* env, jobject object, jmethodID method,
                         std::initializer_list<std::string_view> texts);
};

/// Owns one JNI local reference and deletes it when leaving scope.
template <typename T> class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    T ref_;
};
