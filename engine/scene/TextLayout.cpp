#include "engine/scene/TextLayout.h"

#include <cstddef>

namespace engine {

namespace {

/// Length in bytes of the UTF-8 sequence that starts with this byte (1 for stray continuation bytes).
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

char32_t decodeAt(const std::string& s, size_t i, size_t n) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    switch (n) {
    case 2:
        return char32_t((b(0) & 0x1F) << 6 | (b(1) & 0x3F));
    case 3:
        return char32_t((b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F));
    case 4:
        return char32_t((b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F));
    default:
        return b(0);
    }
}

/// One unit the wrapper never splits: a run of non-space Latin characters, one CJK character, or spaces.
struct Piece {
    std::string text;
    bool space = false;
};

std::vector<Piece> splitPieces(const std::string& line) {
    std::vector<Piece> pieces;
    bool lastCjk = false;
    for (size_t i = 0; i < line.size();) {
        size_t n = sequenceLength(static_cast<unsigned char>(line[i]));
        if (i + n > line.size()) n = line.size() - i;
        const char32_t c = decodeAt(line, i, n);
        const bool space = c == U' ' || c == U'\t';
        const bool cjk = isCjkCodePoint(c);
        if (cjk || lastCjk || pieces.empty() || pieces.back().space != space)
            pieces.push_back({line.substr(i, n), space});
        else
            pieces.back().text += line.substr(i, n);
        lastCjk = cjk;
        i += n;
    }
    return pieces;
}

/// Breaks one over-long word between characters.
void breakWord(const std::string& word, int maxWidth, const std::function<int(const std::string&)>& measure,
               std::vector<std::string>& out, std::string& current) {
    for (size_t i = 0; i < word.size();) {
        size_t n = sequenceLength(static_cast<unsigned char>(word[i]));
        if (i + n > word.size()) n = word.size() - i;
        std::string candidate = current + word.substr(i, n);
        if (!current.empty() && measure(candidate) > maxWidth) {
            out.push_back(current);
            current = word.substr(i, n);
        } else {
            current = std::move(candidate);
        }
        i += n;
    }
}

void wrapLine(const std::string& line, int maxWidth, const std::function<int(const std::string&)>& measure,
              std::vector<std::string>& out) {
    std::string current;
    for (const Piece& p : splitPieces(line)) {
        if (p.space) {
            // Spaces at a break vanish; elsewhere they stay.
            if (!current.empty()) current += p.text;
            continue;
        }
        std::string candidate = current + p.text;
        if (measure(candidate) <= maxWidth) {
            current = std::move(candidate);
            continue;
        }
        while (!current.empty() && (current.back() == ' ' || current.back() == '\t'))
            current.pop_back();
        if (!current.empty()) out.push_back(current);
        current.clear();
        if (measure(p.text) > maxWidth)
            breakWord(p.text, maxWidth, measure, out, current);
        else
            current = p.text;
    }
    while (!current.empty() && (current.back() == ' ' || current.back() == '\t'))
        current.pop_back();
    out.push_back(current);
}

} // namespace

bool isCjkCodePoint(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || // radicals
           (c >= 0x3000 && c <= 0x303F) || // CJK punctuation
           (c >= 0x3040 && c <= 0x30FF) || // kana
           (c >= 0x3100 && c <= 0x31BF) || // bopomofo
           (c >= 0x3400 && c <= 0x4DBF) || // extension A
           (c >= 0x4E00 && c <= 0x9FFF) || // unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) || // hangul
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) || // full-width forms (，！)
           (c >= 0x20000 && c <= 0x2FA1F); // supplementary ideographs
}

bool containsCjk(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        size_t n = sequenceLength(static_cast<unsigned char>(utf8[i]));
        if (i + n > utf8.size()) return false;
        if (n > 1 && isCjkCodePoint(decodeAt(utf8, i, n))) return true;
        i += n;
    }
    return false;
}

std::vector<std::string> breakLines(const std::string& utf8, int maxWidth,
                                    const std::function<int(const std::string&)>& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = utf8.find('\n', start);
        std::string line = utf8.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (maxWidth > 0 && !line.empty())
            wrapLine(line, maxWidth, measure, lines);
        else
            lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

} // namespace engine
