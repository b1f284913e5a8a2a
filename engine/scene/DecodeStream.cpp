#include "engine/scene/DecodeStream.h"

#include "engine/backend/ImageCodec.h"

#include <algorithm>

namespace engine {

namespace {

// Enough to take most of the decoding time off start-up, few enough to keep the decoded images that wait
// for their upload small next to the textures themselves.
constexpr size_t kMaxParallelDecodes = 4;

} // namespace

DecodeStream::DecodeStream(std::vector<std::optional<std::string>> bytes)
    : bytes_(std::move(bytes)), images_(bytes_.size()) {
    threadCount_ = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMaxParallelDecodes);
    const size_t workers = std::min(threadCount_, bytes_.size());
    for (size_t w = 0; w < workers; ++w)
        workers_.emplace_back([this] { work(); });
}

DecodeStream::~DecodeStream() {
    {
        std::lock_guard lock(mutex_);
        // Whatever was not asked for is not decoded.
        nextToDecode_ = bytes_.size();
    }
    changed_.notify_all();
    for (auto& t : workers_)
        t.join();
}

void DecodeStream::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return nextToDecode_ == bytes_.size() || unsent_ < threadCount_; });
        if (nextToDecode_ == bytes_.size()) return;
        const size_t i = nextToDecode_++;
        ++unsent_;
        std::optional<std::string> bytes = std::move(bytes_[i]);
        lock.unlock();
        Image image = bytes ? decodeImage(*bytes) : Image{};
        bytes.reset();
        lock.lock();
        images_[i] = std::move(image);
        decoded_.push_back(i);
        changed_.notify_all();
    }
}

bool DecodeStream::next(size_t& index, Image& image) {
    std::unique_lock lock(mutex_);
    if (handedOut_ == bytes_.size()) return false;
    changed_.wait(lock, [&] { return !decoded_.empty(); });
    index = decoded_.front();
    decoded_.pop_front();
    image = std::move(images_[index]);
    ++handedOut_;
    --unsent_;
    changed_.notify_all();
    return true;
}

} // namespace engine
