#include "engine/scene/TextLayout.h"

#include <cstddef>
#include <string_view>

namespace engine {

namespace {

/// One UTF-8 sequence read from text: its code point and length in bytes.
struct Sequence {
    char32_t c = 0;
    size_t length = 1;
    bool valid = false;
};

/// What text shows in place of a byte that starts no valid sequence (U+FFFD).
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

/// The sequence at i, strictly: a stray byte, an overlong form, a surrogate or a code point past U+10FFFF
/// is one invalid byte, so the next byte starts afresh; a cut-off sequence is one invalid unit.
Sequence sequenceAt(const std::string& s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) return {lead, 1, true};
    size_t n = 0;
    char32_t c = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return {};
    }
    for (size_t k = 1; k < n; ++k) {
        // A cut-off sequence is one broken character, however many of its bytes arrived.
        if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return {0, k, false};
        c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
    return {c, n, true};
}

/// The text with every byte that starts no valid sequence replaced by U+FFFD, so a broken byte shows
/// as the replacement character rather than vanishing or swallowing the character after it.
std::string withReplacements(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const Sequence q = sequenceAt(s, i);
        if (q.valid)
            out.append(s, i, q.length);
        else
            out += kReplacement;
        i += q.length;
    }
    return out;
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
        const Sequence q = sequenceAt(line, i);
        const bool space = q.c == U' ' || q.c == U'\t';
        const bool cjk = isCjkCodePoint(q.c);
        const std::string text = line.substr(i, q.length);
        if (cjk || lastCjk || pieces.empty() || pieces.back().space != space)
            pieces.push_back({text, space});
        else
            pieces.back().text += text;
        lastCjk = cjk;
        i += q.length;
    }
    return pieces;
}

/// Breaks one over-long word between characters.
void breakWord(const std::string& word, int maxWidth, const std::function<int(const std::string&)>& measure,
               std::vector<std::string>& out, std::string& current) {
    for (size_t i = 0; i < word.size();) {
        const size_t n = sequenceAt(word, i).length;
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

bool isValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const Sequence q = sequenceAt(text, i);
        if (!q.valid) return false;
        i += q.length;
    }
    return true;
}

bool containsCjk(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const Sequence q = sequenceAt(utf8, i);
        if (q.valid && isCjkCodePoint(q.c)) return true;
        i += q.length;
    }
    return false;
}

std::vector<std::string> breakLines(const std::string& utf8, int maxWidth,
                                    const std::function<int(const std::string&)>& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = utf8.find('\n', start);
        std::string line =
            withReplacements(utf8.substr(start, end == std::string::npos ? std::string::npos : end - start));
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
