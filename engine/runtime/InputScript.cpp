/*
 * Turns script text into events sorted by frame, to be consumed from front to back. Each line is
 * cut at '#' and split on blanks into a frame number, a verb and the verb's arguments. The first
 * line that fails ends the parse, and `out` then holds the events read before it, still unsorted.
 */
#include "engine/runtime/InputScript.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace engine {

namespace {
// Both fractions must lie within 0 to 1, ends included; a line without a pointer means finger 0.
bool parsePoint(std::istringstream& in, ScriptEvent& e) {
    if (!(in >> e.x >> e.y)) return false;
    if (!(in >> e.pointer)) e.pointer = 0;
    return e.x >= 0 && e.x <= 1 && e.y >= 0 && e.y <= 1 && e.pointer >= 0;
}
} // namespace

bool parseInputScript(const std::string& text, std::vector<ScriptEvent>& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string frameText, verb;
        // Blank and comment-only lines are skipped but counted, so the number in an error matches
        // the text.
        if (!(in >> frameText)) continue;
        ScriptEvent e;
        // Checked before std::stoull, which would accept a sign or stop at the first non-digit,
        // and would throw on overflow. At most 17 digits fit 64 bits.
        bool ok = !frameText.empty() &&
                  std::all_of(frameText.begin(), frameText.end(),
                              [](unsigned char c) { return std::isdigit(c) != 0; }) &&
                  frameText.size() < 18 && static_cast<bool>(in >> verb);
        if (ok) {
            e.frame = std::stoull(frameText);
            if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
                e.kind = verb == "down"   ? ScriptEvent::Kind::Down
                         : verb == "move" ? ScriptEvent::Kind::Move
                         : verb == "up"   ? ScriptEvent::Kind::Up
                                          : ScriptEvent::Kind::Tap;
                ok = parsePoint(in, e);
            } else if (verb == "key") {
                std::string key;
                ok = (in >> key) && key == "back";
                e.kind = ScriptEvent::Kind::KeyBack;
            } else if (verb == "background") {
                e.kind = ScriptEvent::Kind::Background;
            } else if (verb == "foreground") {
                e.kind = ScriptEvent::Kind::Foreground;
            } else if (verb == "screenshot") {
                e.kind = ScriptEvent::Kind::Screenshot;
                ok = static_cast<bool>(in >> e.file);
            } else {
                ok = false;
            }
            std::string extra;
            if (ok && (in >> extra)) ok = false;
        }
        if (!ok) {
            error = "input script line " + std::to_string(lineNo) + " is not understood: " + line;
            return false;
        }
        out.push_back(e);
    }
    // Stable, so that events of the same frame keep the order they were written in: a down stays
    // ahead of its up.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

} // namespace engine
