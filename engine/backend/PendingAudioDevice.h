#pragma once
#include "engine/backend/AudioDevice.h"

#include <future>
#include <memory>
#include <thread>

namespace engine {

/// A device that forwards to `device` once it is ready; each call waits for it until then. `worker`
/// (the thread that delivers it, possibly still tidying up afterwards) is joined when this is destroyed.
std::unique_ptr<AudioDevice> createPendingAudioDevice(std::future<std::unique_ptr<AudioDevice>> device,
                                                      std::thread worker);

} // namespace engine
