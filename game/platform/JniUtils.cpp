/*
 * Gives native code a JNI environment on the calling thread, converts text between standard UTF-8
 * and Java's UTF-16, and wraps Java calls so that no exception stays pending after them. Outgoing
 * text passes through newString and utf8ToUtf16, incoming text through toUtf8 and utf16ToUtf8. All
 * threads share one VM pointer, while each remembers for itself whether it was attached here.
 * Until setJavaVM has run, getEnv returns null and callers go on without Java.
 */
#include "platform/JniUtils.h"

#include "engine/base/Log.h"
#include "platform/JavaBridgeRefs.h"

#include <atomic>
#include <memory>
#include <vector>

namespace {

std::atomic<JavaVM*> gVm{nullptr};

// A thread we attached is detached again when it ends, so the VM can shut down cleanly; threads the VM
// created itself, or attached elsewhere, are left alone.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread tAttached;

constexpr char16_t kReplacement = 0xFFFD;

} // namespace

void JniUtils::setJavaVM(JavaVM* vm) {
    gVm.store(vm);
}

JavaVM* JniUtils::getJavaVM() {
    return gVm.load();
}

JNIEnv* JniUtils::getEnv() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint rc = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread can be helped by attaching; any other code, such as an unsupported
    // JNI version, is final.
    if (rc != JNI_EDETACHED) {
        engine::log("JniUtils: the Java VM refused this thread");
        return nullptr;
    }
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        engine::log("JniUtils: could not attach this thread to the Java VM");
        return nullptr;
    }
    // Set only after our own attach succeeded, so the destructor at thread exit never detaches a
    // thread that was already attached.
    tAttached.vm = vm;
    return static_cast<JNIEnv*>(env);
}

std::u16string JniUtils::utf8ToUtf16(std::string_view in) {
    std::u16string out;
    // Enough for any input: one to three bytes give at most one unit each, and four bytes give
    // two.
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        auto b = static_cast<unsigned char>(in[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // The lead byte tells the sequence length. A stray continuation byte (0x80 to 0xBF) gets 0
        // and fails the check below.
        size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        char32_t cp = len == 4 ? (b & 0x07) : len == 3 ? (b & 0x0F) : (b & 0x1F);
        // The length test comes before the loop, so a sequence cut off at the end of the text is
        // never read past it. Lead bytes above 0xF4 could only encode values beyond U+10FFFF.
        bool ok = len >= 2 && b <= 0xF4 && i + len <= in.size();
        for (size_t k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(in[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the two-byte minimum of 0x80, and is refused.
        ok = ok && cp >= kMin[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!ok) {
            out.push_back(kReplacement);
            // Skips one byte, not the whole sequence, so valid text after a broken start survives:
            // E2 82 41 becomes U+FFFD, U+FFFD, "A".
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200,
            // give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string JniUtils::utf16ToUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        // The bound is tested before the next unit is read, so a high half at the very end falls
        // through to the replacement.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            // The low half is already used; without this step it would be read again as a lone
            // surrogate.
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // U+20AC takes this branch and becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

jstring JniUtils::newString(JNIEnv* env, std::string_view utf8) {
    // NewStringUTF expects modified UTF-8 and rejects 4-byte sequences (emoji) under CheckJNI, so the
    // text goes over as UTF-16.
    std::u16string units = utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    jstring s =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    // A failed NewString leaves OutOfMemoryError pending, and most JNI calls are not allowed until
    // it is cleared.
    if (!s) clearException(env);
    return s;
}

std::string JniUtils::toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    jsize len = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(len), u'\0');
    // Copies into our own buffer, so there are no characters to release afterwards.
    env->GetStringRegion(text, 0, len, reinterpret_cast<jchar*>(units.data()));
    if (clearException(env)) return {};
    return utf16ToUtf8(units);
}

bool JniUtils::clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

std::string JniUtils::mapText(const engine::Value& value) {
    using Type = engine::Value::Type;
    switch (value.getType()) {
    case Type::Map:
        return "Dictionary";
    case Type::Vector:
        return "Array";
    case Type::String:
        return value.asString();
    case Type::Integer:
        return value.asString();
    default:
        return "Unknown Object";
    }
}

// The returned map is a local reference that the caller must release, as loadConfig does with a
// LocalRef.
jobject JniUtils::hashMapFromDictionary(JNIEnv* env, const engine::ValueMap* dictionary) {
    const JavaBridgeRefs* refs = JavaBridgeRefs::installed();
    if (!refs || !refs->hashMapInit || !refs->hashMapPut) return nullptr;
    jobject map = env->NewObject(refs->hashMap, refs->hashMapInit, jint{1});
    if (clearException(env) || !map) return nullptr;
    if (!dictionary) return map;
    for (const auto& [key, value] : *dictionary) {
        // Released on every pass, so a large dictionary does not fill the VM's local reference
        // table.
        LocalRef<jstring> k(env, newString(env, key));
        LocalRef<jstring> v(env, newString(env, mapText(value)));
        // A text that could not be created costs only its own entry; the rest are still copied.
        if (!k || !v) continue;
        // put returns the previous value: a local reference too.
        LocalRef<jobject> previous(env, env->CallObjectMethod(map, refs->hashMapPut, k.get(), v.get()));
        clearException(env);
    }
    return map;
}

namespace {

// Text arguments as Java strings, released when the call is done.
class TextArguments {
public:
    TextArguments(JNIEnv* env, std::initializer_list<std::string_view> texts) {
        for (std::string_view t : texts) {
            // LocalRef cannot be copied or moved, so each sits behind a pointer and the vector can
            // grow freely.
            refs_.push_back(std::make_unique<LocalRef<jstring>>(env, JniUtils::newString(env, t)));
            if (!*refs_.back()) complete_ = false;
            jvalue v;
            // Borrowed from refs_, so this object must outlive the Java call that uses the values.
            v.l = refs_.back()->get();
            values_.push_back(v);
        }
    }
    bool complete() const { return complete_; }
    const jvalue* values() const { return values_.data(); }

private:
    std::vector<std::unique_ptr<LocalRef<jstring>>> refs_;
    std::vector<jvalue> values_;
    bool complete_ = true;
};

} // namespace

bool JniUtils::callStaticVoid(JNIEnv* env, jclass cls, jmethodID method,
                              std::initializer_list<std::string_view> texts) {
    if (!env || !cls || !method) return false;
    TextArguments args(env, texts);
    if (!args.complete()) return false;
    // JNI does not check the arguments against the signature: the method must take exactly as many
    // String parameters as there are texts.
    env->CallStaticVoidMethodA(cls, method, args.values());
    if (clearException(env)) {
        // Logged once, so a method that throws on every call does not flood the log.
        engine::logOnce("JniUtils: a static Java method of the bridge threw");
        return false;
    }
    return true;
}

bool JniUtils::callVoid(JNIEnv* env, jobject object, jmethodID method,
                        std::initializer_list<std::string_view> texts) {
    if (!env || !object || !method) return false;
    TextArguments args(env, texts);
    if (!args.complete()) return false;
    env->CallVoidMethodA(object, method, args.values());
    if (clearException(env)) {
        engine::logOnce("JniUtils: a Java method of the bridge threw");
        return false;
    }
    return true;
}
