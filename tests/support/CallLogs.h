#pragma once
// What the game asked of the audio engine and of the platform bridge, recorded through the observers
// those install for whoever listens. A HeadlessEngine starts fresh logs and records while it lives.
#include "engine/services/AudioEngine.h"
#include "platform/QPlatform.h"

#include <vector>

namespace testsupport {

/// Starts recording both logs, empty.
void startCallLogs();
/// Stops recording (the logs keep what they hold).
void stopCallLogs();

/// The audio requests since recording started or the last clear, in order.
const std::vector<engine::AudioCall>& audioCalls();
void clearAudioCalls();

/// The bridge calls since recording started or the last take, oldest first.
std::vector<QPlatform::Request> takePlatformRequests();

} // namespace testsupport
