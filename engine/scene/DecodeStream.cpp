#include "engine/scene/DecodeStream.h"

#include "engine/backend/ImageCodec.h"
#include "engine/backend/ImageHeader.h"

#include <algorithm>
#include <cstdint>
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
// The smaller images still went to each worker's own heap, and how much of them stayed resident depended
// on which worker happened to decode which: the same run's peak differed by 3 MB from one start to the
// next. Two heaps in all (the main thread's and one more the workers share) make it lower and the same
// each time; a single one made start-up measurably slower, the main thread then waiting on the workers.
void returnLargeBlocksWhenFreed() {
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
        mallopt(M_ARENA_MAX, 2);
    });
#endif
}

// Every texture uploaded stays, and each image handed out is resident twice for a moment (decoded and
// uploaded). Were the largest image the last one, that moment would hold all the other textures as well:
// start-up's peak. Handed out largest first, it holds only the few images decoding beside it.
std::vector<std::pair<int, int>> sizesOf(const std::vector<std::optional<std::string>>& bytes) {
    std::vector<std::pair<int, int>> sizes(bytes.size(), {0, 0});
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i])
            if (const std::optional<ImageHeader> h = readImageHeader(*bytes[i]); h && h->fitsTheDecoder())
                sizes[i] = {int(h->width), int(h->height)};
    return sizes;
}

std::vector<size_t> largestFirst(const std::vector<std::pair<int, int>>& sizes) {
    std::vector<size_t> order(sizes.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto pixels = [&](size_t i) { return int64_t(sizes[i].first) * sizes[i].second; };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pixels(a) > pixels(b); });
    return order;
}

} // namespace

DecodeStream::DecodeStream(std::vector<std::optional<std::string>> bytes)
    : bytes_(std::move(bytes)), images_(bytes_.size()), sizes_(sizesOf(bytes_)), order_(largestFirst(sizes_)),
      decoded_(bytes_.size(), false) {
    returnLargeBlocksWhenFreed();
    threadCount_ = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMaxParallelDecodes);
    const size_t workers = std::min(threadCount_, bytes_.size());
    for (size_t w = 0; w < workers; ++w) {
        try {
            workers_.emplace_back([this] {
                work();
                endDecodingThread();
            });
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
        const size_t i = order_[nextToDecode_++];
        ++unsent_;
        std::optional<std::string> bytes = std::move(bytes_[i]);
        lock.unlock();
        Image image = bytes ? decodeImage(*bytes, ImageUse::Texture) : Image{};
        bytes.reset();
        lock.lock();
        images_[i] = std::move(image);
        decoded_[i] = true;
        changed_.notify_all();
    }
}

bool DecodeStream::upcoming(size_t& index, int& width, int& height) {
    std::lock_guard lock(mutex_);
    if (handedOut_ == bytes_.size() || sizes_[order_[handedOut_]].first == 0) return false;
    index = order_[handedOut_];
    width = sizes_[index].first;
    height = sizes_[index].second;
    return true;
}

void DecodeStream::release() {
    std::lock_guard lock(mutex_);
    releaseLocked();
}

void DecodeStream::releaseLocked() {
    if (!callerHolds_) return;
    callerHolds_ = false;
    --unsent_;
    changed_.notify_all();
}

bool DecodeStream::next(size_t& index, Image& image) {
    // The image handed out last time counts until the caller gives it back or comes back for the next
    // one: it is resident until then.
    image = {};
    std::unique_lock lock(mutex_);
    releaseLocked();
    if (handedOut_ == bytes_.size()) return false;
    index = order_[handedOut_];
    if (workers_.empty()) {
        ++nextToDecode_;
        std::optional<std::string> bytes = std::move(bytes_[index]);
        image = bytes ? decodeImage(*bytes, ImageUse::Texture) : Image{};
        ++handedOut_;
        ++unsent_;
        callerHolds_ = true;
        return true;
    }
    changed_.wait(lock, [&] { return bool(decoded_[index]); });
    image = std::move(images_[index]);
    ++handedOut_;
    callerHolds_ = true;
    return true;
}

} // namespace engine
