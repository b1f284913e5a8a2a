#include "engine/scene/DecodeStream.h"

#include "engine/backend/ImageCodec.h"

#include <algorithm>
#include <mutex>
#include <system_error>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

namespace {

// Enough to take most of the decoding time off start-up, few enough to keep the decoded images that wait
// for their upload small next to the textures themselves.
constexpr size_t kMaxParallelDecodes = 4;

// A decoded image is allocated on a worker and freed here after its upload. Left to itself, the C
// library raises its threshold for mapping large blocks after the first such free, and later images land
// in the workers' own heaps, which it seldom gives back: start-up would keep every decoded image's
// memory for the rest of the run. A fixed threshold keeps large blocks mapped, so freeing returns them.
void returnLargeBlocksWhenFreed() {
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, 1 << 20); });
#endif
}

} // namespace

DecodeStream::DecodeStream(std::vector<std::optional<std::string>> bytes)
    : bytes_(std::move(bytes)), images_(bytes_.size()) {
    returnLargeBlocksWhenFreed();
    threadCount_ = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMaxParallelDecodes);
    const size_t workers = std::min(threadCount_, bytes_.size());
    for (size_t w = 0; w < workers; ++w) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // No more threads here (a browser page has none): next() decodes what no worker takes.
            break;
        }
    }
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
    // The image handed out last time counts until the caller comes back for the next one: it is resident
    // until then.
    image = {};
    std::unique_lock lock(mutex_);
    if (callerHolds_) {
        callerHolds_ = false;
        --unsent_;
        changed_.notify_all();
    }
    if (handedOut_ == bytes_.size()) return false;
    if (workers_.empty()) {
        index = nextToDecode_++;
        std::optional<std::string> bytes = std::move(bytes_[index]);
        image = bytes ? decodeImage(*bytes) : Image{};
        ++handedOut_;
        ++unsent_;
        callerHolds_ = true;
        return true;
    }
    changed_.wait(lock, [&] { return !decoded_.empty(); });
    index = decoded_.front();
    decoded_.pop_front();
    image = std::move(images_[index]);
    ++handedOut_;
    callerHolds_ = true;
    return true;
}

} // namespace engine
