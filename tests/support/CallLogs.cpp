/*
 * Keeps the two logs in file-level vectors that the installed observers append to, with a mutex
 * around the platform requests only.
 */
#include "support/CallLogs.h"

#include <mutex>

namespace testsupport {

namespace {

std::vector<engine::AudioCall> gAudio;
std::mutex gRequestsMutex; // the Java part's thread may call the bridge too
std::vector<QPlatform::Request> gRequests;

} // namespace

void startCallLogs() {
    gAudio.clear();
    // Taking the requests and dropping the result empties that log under its lock, before the new
    // observer can add to it.
    takePlatformRequests();
    engine::AudioEngine::setCallObserver([](const engine::AudioCall& call) { gAudio.push_back(call); });
    QPlatform::setRequestObserver([](const QPlatform::Request& request) {
        std::lock_guard<std::mutex> lock(gRequestsMutex);
        gRequests.push_back(request);
    });
}

void stopCallLogs() {
    engine::AudioEngine::setCallObserver({});
    QPlatform::setRequestObserver({});
}

const std::vector<engine::AudioCall>& audioCalls() {
    return gAudio;
}

void clearAudioCalls() {
    gAudio.clear();
}

std::vector<QPlatform::Request> takePlatformRequests() {
    std::lock_guard<std::mutex> lock(gRequestsMutex);
    std::vector<QPlatform::Request> out;
    // Swapping under the lock hands over and empties the log in one step, so a request from
    // another thread lands either in this batch or in the next.
    out.swap(gRequests);
    return out;
}

} // namespace testsupport
