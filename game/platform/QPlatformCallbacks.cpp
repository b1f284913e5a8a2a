// What the Java part's calls into the game do.
#include "platform/QPlatform.h"

#include "engine/base/Log.h"
#include "platform/DeploymentSettings.h"
#include "platform/JniUtils.h"

#include <json/reader.h>

#include <climits>
#include <memory>

namespace {

GCHelperDelegate* gDelegate = nullptr;

// A member as text without throwing: jsoncpp's asString() throws for arrays and objects.
std::string memberText(const Json::Value& root, const char* name) {
    if (!root.isObject()) return {};
    const Json::Value& v = root[name];
    if (v.isString() || v.isNumeric() || v.isBool()) return v.asString();
    return {};
}

} // namespace

void QPlatform::setMatchDelegate(GCHelperDelegate* delegate) {
    gDelegate = delegate;
}

GCHelperDelegate* QPlatform::getMatchDelegate() {
    return gDelegate;
}

void QPlatform::loadConfig() {
    JNIEnv* env = JniUtils::getEnv();
    if (!env) return;
    engine::ValueMap table = DeploymentSettings::load().toDictionary();
    LocalRef<jobject> map(env, JniUtils::hashMapFromDictionary(env, &table));
    LocalRef<jclass> cls(env, JniUtils::findClass(env, kConfigClass));
    if (cls) {
        jmethodID init = env->GetStaticMethodID(cls.get(), "initConfig", "(Ljava/util/HashMap;)V");
        if (!JniUtils::clearException(env) && init) {
            env->CallStaticVoidMethod(cls.get(), init, map.get());
            JniUtils::clearException(env);
        }
    }
    engine::log("config load end!");
}

void QPlatform::matchEnded() {
    GCHelperDelegate* d = gDelegate;
    if (!d) return;
    d->matchEnded();
    gDelegate = nullptr;
}

void QPlatform::realTimeMessageReceived(std::string_view json) {
    Json::Value message = parseJson(json);
    if (message.isNull() || !gDelegate) return;
    gDelegate->onRealTimeMessageReceived(message);
}

void QPlatform::lookupPlayersOver(std::string_view json) {
    Json::Value root = parseJson(json);
    if (root.isNull() || !gDelegate) return;
    engine::ValueMap player{{"playerid", memberText(root, "playerid")}, {"alias", memberText(root, "alias")}};
    gDelegate->lookupPlayersOver(player);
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
    builder["stackLimit"] = kJsonNestingLimit;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) return Json::Value();
    } catch (const std::exception&) {
        // Raised for input nested deeper than the limit.
        return Json::Value();
    }
    return root;
}
