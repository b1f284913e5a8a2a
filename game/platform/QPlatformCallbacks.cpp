// What the Java part's calls into the game do.
#include "platform/QPlatform.h"

#include "engine/base/Log.h"
#include "platform/DeploymentSettings.h"
#include "platform/JavaBridgeRefs.h"
#include "platform/JniUtils.h"

#include <json/reader.h>

#include <atomic>
#include <climits>
#include <memory>

namespace {

// The Java part's threads read it while the game may set it: every callback reads it exactly once.
std::atomic<GCHelperDelegate*> gDelegate{nullptr};

// A member as text without throwing: jsoncpp's asString() throws for arrays and objects.
std::string memberText(const Json::Value& root, const char* name) {
    if (!root.isObject()) return {};
    const Json::Value& v = root[name];
    if (v.isString() || v.isNumeric() || v.isBool()) return v.asString();
    return {};
}

// The UTF-16 unit of the escape at `at`: a backslash, a "u" and four hexadecimal digits.
bool unicodeEscapeAt(std::string_view text, size_t at, unsigned& unit) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return false;
    unit = 0;
    for (size_t k = at + 2; k < at + 6; ++k) {
        char c = text[k];
        unsigned digit = c >= '0' && c <= '9'   ? unsigned(c - '0')
                         : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                         : c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10)
                                                : 16u;
        if (digit == 16) return false;
        unit = unit * 16 + digit;
    }
    return true;
}

bool isHighSurrogate(unsigned unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(unsigned unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// jsoncpp writes a lone low surrogate as bytes that are not UTF-8, pairs a high surrogate with whatever
// escape follows it and refuses a high one at the end of a text; here every half without its other half
// becomes the replacement character, so the reader only ever sees whole pairs.
std::string withWholeSurrogatePairs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\\') {
            out.push_back(text[i++]);
            continue;
        }
        unsigned unit = 0, next = 0;
        if (!unicodeEscapeAt(text, i, unit)) {
            // Any other escape (an escaped backslash among them) goes over whole.
            size_t len = std::min<size_t>(2, text.size() - i);
            out.append(text.substr(i, len));
            i += len;
        } else if (isHighSurrogate(unit) && unicodeEscapeAt(text, i + 6, next) && isLowSurrogate(next)) {
            out.append(text.substr(i, 12));
            i += 12;
        } else {
            out.append(isHighSurrogate(unit) || isLowSurrogate(unit) ? "\\uFFFD" : text.substr(i, 6));
            i += 6;
        }
    }
    return out;
}

} // namespace

void QPlatform::setMatchDelegate(GCHelperDelegate* delegate) {
    gDelegate.store(delegate);
}

GCHelperDelegate* QPlatform::getMatchDelegate() {
    return gDelegate.load();
}

void QPlatform::loadConfig() {
    // Read whenever the Java part asks, VM or not, and kept for the interstitial's ids.
    engine::ValueMap table = DeploymentSettings::reloadKept().toDictionary();
    JNIEnv* env = JniUtils::getEnv();
    const JavaBridgeRefs* java = JavaBridgeRefs::installed();
    if (env && java && java->initConfig) {
        LocalRef<jobject> map(env, JniUtils::hashMapFromDictionary(env, &table));
        env->CallStaticVoidMethod(java->config, java->initConfig, map.get());
        JniUtils::clearException(env);
    }
    engine::log("config load end!");
}

void QPlatform::matchEnded() {
    // Taken and cleared in one step: a second end, on another thread, finds nothing to tell.
    if (GCHelperDelegate* d = gDelegate.exchange(nullptr)) d->matchEnded();
}

void QPlatform::realTimeMessageReceived(std::string_view json) {
    Json::Value message = parseJson(json);
    if (message.isNull()) return;
    if (GCHelperDelegate* d = gDelegate.load()) d->onRealTimeMessageReceived(message);
}

void QPlatform::lookupPlayersOver(std::string_view json) {
    Json::Value root = parseJson(json);
    if (root.isNull()) return;
    GCHelperDelegate* d = gDelegate.load();
    if (!d) return;
    engine::ValueMap player{{"playerid", memberText(root, "playerid")}, {"alias", memberText(root, "alias")}};
    d->lookupPlayersOver(player);
}

int QPlatform::leadingNumber(std::string_view text) {
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(n);
}

Json::Value QPlatform::parseJson(std::string_view text) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const std::string input = withWholeSurrogatePairs(text);
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(input.data(), input.data() + input.size(), &root, &errors)) return Json::Value();
    } catch (const std::exception&) {
        // Raised for input nested deeper than the reader's limit.
        return Json::Value();
    }
    return root;
}
