#pragma once
#include "engine/base/Image.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

/// Image files decoding on worker threads from the moment it is made, handed out one by one, largest
/// first. Few are ever waiting: a worker starts the next file only while fewer than one per thread are
/// decoded and not yet taken, since every one of them is resident memory.
class DecodeStream {
public:
    /// Starts decoding the files' bytes (an empty entry: the file could not be read).
    explicit DecodeStream(std::vector<std::optional<std::string>> bytes);
    ~DecodeStream();
    DecodeStream(const DecodeStream&) = delete;
    DecodeStream& operator=(const DecodeStream&) = delete;

    /// Waits for the next decoded file and gives its index and image (empty when it did not decode);
    /// false once every file has been handed out. The image given before is dropped.
    bool next(size_t& index, Image& image);
    /// The file next() hands out next and its size from its header, without waiting; false once every
    /// file was handed out or when the next one's header names no size.
    bool upcoming(size_t& index, int& width, int& height);
    /// Gives back the image handed out last (the caller dropped it): a worker may start the next file.
    void release();

private:
    void work();
    void releaseLocked();

    std::vector<std::optional<std::string>> bytes_;
    std::vector<Image> images_;
    /// Each file's width and height from its header ({0, 0} when it names none).
    std::vector<std::pair<int, int>> sizes_;
    /// Indices of the files, largest decoded size first: the order they are decoded and handed out in.
    std::vector<size_t> order_;
    std::vector<bool> decoded_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t nextToDecode_ = 0;
    size_t handedOut_ = 0;
    size_t unsent_ = 0;
    bool callerHolds_ = false;
    size_t threadCount_ = 1;
    std::vector<std::thread> workers_;
};

} // namespace engine
