#include "engine/services/SoundFileCheck.h"

#include <cstdint>

namespace engine {

namespace {

uint32_t byteAt(std::string_view b, size_t i) {
    return static_cast<unsigned char>(b[i]);
}

uint32_t littleEndian32(std::string_view b, size_t at) {
    return byteAt(b, at) | byteAt(b, at + 1) << 8 | byteAt(b, at + 2) << 16 | byteAt(b, at + 3) << 24;
}

std::string wavProblem(std::string_view b) {
    if (b.size() < 12) return "truncated before its header ends";
    if (b.substr(8, 4) != "WAVE") return {};
    // Chunks follow the 12-byte header; each must fit in the file, the sample data above all.
    const uint64_t declared = uint64_t(littleEndian32(b, 4)) + 8;
    if (declared > b.size()) return "truncated: the header promises more bytes than the file holds";
    bool data = false;
    for (size_t at = 12; at + 8 <= declared;) {
        const uint64_t size = littleEndian32(b, at + 4);
        if (at + 8 + size > b.size()) return "truncated inside a chunk";
        data = data || b.substr(at, 4) == "data";
        at += 8 + size + (size & 1);
    }
    return data ? std::string() : "no sample data";
}

/// Length in bytes of the MPEG audio frame whose header starts at `at`; 0 when no header is there.
size_t mpegFrameLength(std::string_view b, size_t at) {
    if (at + 4 > b.size() || byteAt(b, at) != 0xFF || (byteAt(b, at + 1) & 0xE0) != 0xE0) return 0;
    const uint32_t version = byteAt(b, at + 1) >> 3 & 3; // 0: 2.5, 2: 2, 3: 1
    const uint32_t layer = byteAt(b, at + 1) >> 1 & 3;   // 1: III, 2: II, 3: I
    const uint32_t bitrateIndex = byteAt(b, at + 2) >> 4;
    const uint32_t rateIndex = byteAt(b, at + 2) >> 2 & 3;
    const uint32_t padding = byteAt(b, at + 2) >> 1 & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
    static constexpr uint16_t kBitrates[2][3][15] = {
        // MPEG 1: layer I, II, III
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        // MPEG 2 and 2.5
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static constexpr uint32_t kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const uint32_t rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const uint32_t bitrate = kBitrates[mpeg1 ? 0 : 1][3 - layer][bitrateIndex] * 1000u;
    if (layer == 3) return (12 * bitrate / rate + padding) * 4;
    const uint32_t perFrame = layer == 1 && !mpeg1 ? 72 : 144;
    return perFrame * bitrate / rate + padding;
}

/// The frame count an encoder wrote into the first frame (a "Xing" or "Info" header), 0 when absent.
uint64_t promisedFrames(std::string_view b, size_t firstFrame) {
    const size_t length = mpegFrameLength(b, firstFrame);
    if (length == 0 || firstFrame + length > b.size()) return 0;
    const std::string_view frame = b.substr(firstFrame, length);
    size_t tag = frame.find("Xing");
    if (tag == std::string_view::npos) tag = frame.find("Info");
    if (tag == std::string_view::npos || tag + 12 > frame.size()) return 0;
    auto bigEndian32 = [&](size_t i) {
        return byteAt(frame, i) << 24 | byteAt(frame, i + 1) << 16 | byteAt(frame, i + 2) << 8 |
               byteAt(frame, i + 3);
    };
    const bool hasFrameCount = bigEndian32(tag + 4) & 1;
    return hasFrameCount ? bigEndian32(tag + 8) : 0;
}

std::string mp3Problem(std::string_view b) {
    size_t at = 0;
    if (b.substr(0, 3) == "ID3" && b.size() >= 10) {
        // The tag size is stored in four 7-bit bytes.
        const size_t tag = byteAt(b, 6) << 21 | byteAt(b, 7) << 14 | byteAt(b, 8) << 7 | byteAt(b, 9);
        at = 10 + tag + ((byteAt(b, 5) & 0x10) ? 10 : 0);
        if (at > b.size()) return "truncated inside its ID3 tag";
    }
    const uint64_t promised = promisedFrames(b, at);
    size_t frames = 0;
    while (at < b.size()) {
        const size_t length = mpegFrameLength(b, at);
        if (length == 0) {
            // What may follow the last frame: an ID3v1 or APE tag.
            const std::string_view rest = b.substr(at);
            if (frames > 0 && (rest.substr(0, 3) == "TAG" || rest.substr(0, 8) == "APETAGEX")) return {};
            return frames == 0 ? "no audio frames" : "damaged after " + std::to_string(frames) + " frames";
        }
        if (at + length > b.size()) return "truncated inside frame " + std::to_string(frames + 1);
        at += length;
        ++frames;
    }
    if (frames == 0) return "no audio frames";
    // A cut between two frames leaves only the encoder's count to tell (the count frame not included).
    if (promised > 0 && frames < promised + 1)
        return "truncated: " + std::to_string(frames - 1) + " of " + std::to_string(promised) + " frames";
    return {};
}

bool looksLikeMp3(std::string_view b) {
    return b.substr(0, 3) == "ID3" || mpegFrameLength(b, 0) > 0;
}

} // namespace

std::string soundFileProblem(std::string_view bytes) {
    if (bytes.substr(0, 4) == "RIFF") return wavProblem(bytes);
    if (looksLikeMp3(bytes)) return mp3Problem(bytes);
    return {};
}

} // namespace engine
