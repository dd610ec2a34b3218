/*
 * Turns the text of a replay script into ReplayEvents ordered by frame. ParseReplayScript splits
 * the text into lines, and ParseLine eats each one from the front, word by word: frame, verb, then
 * the operands that verb takes. An empty reason from ParseLine means success; any other goes to
 * the log and the line is dropped. Engine's constructor keeps the result for FeedReplay, which
 * counts on the ascending frames.
 */
#include <algorithm>
#include <charconv>
#include <sstream>

#include "core/Log.h"
#include "loop/Engine.h"

namespace eng {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The next space-separated word, removed from `s`.
std::string_view Word(std::string_view& s) {
    // Without this a leading space would be found as the word's end and the word would come out
    // empty.
    s = Trim(s);
    size_t end = s.find_first_of(" \t");
    std::string_view w = s.substr(0, end);
    // The separator stays at the front of the rest; the "text" branch relies on that.
    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
    return w;
}

template <typename T>
bool Number(std::string_view w, T& out) {
    if (w.empty()) return false;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    // The whole word has to be used up: "12x" is refused, although `out` is 12 by then.
    return ec == std::errc() && p == w.data() + w.size();
}

// Fills `e` from one non-comment line; the reason when it cannot.
std::string ParseLine(std::string_view line, ReplayEvent& e) {
    // `frame` is unsigned, so from_chars refuses "-1" here.
    if (!Number(Word(line), e.frame)) return "a frame number comes first";
    std::string_view verb = Word(line);
    if (verb == "down" || verb == "move" || verb == "up") {
        e.kind = verb == "down"   ? ReplayEvent::Kind::Down
                 : verb == "move" ? ReplayEvent::Kind::Move
                                  : ReplayEvent::Kind::Up;
        // || runs left to right, so X is taken off the line before Y.
        if (!Number(Word(line), e.position.x) || !Number(Word(line), e.position.y))
            return std::string(verb) + " needs X and Y";
        if (!Trim(line).empty()) return "unexpected text after X and Y";
        return {};
    }
    if (verb == "key" || verb == "keydown" || verb == "keyup") {
        e.kind = verb == "key"       ? ReplayEvent::Kind::Key
                 : verb == "keydown" ? ReplayEvent::Kind::KeyDown
                                     : ReplayEvent::Kind::KeyUp;
        // The whole rest is the name, so "Left Shift" needs no quotes.
        e.value = std::string(Trim(line));
        return e.value.empty() ? std::string(verb) + " needs a key name" : "";
    }
    if (verb == "mousedown" || verb == "mouseup") {
        e.kind = verb == "mousedown" ? ReplayEvent::Kind::MouseDown : ReplayEvent::Kind::MouseUp;
        if (!Number(Word(line), e.button) || e.button < 1 || e.button > 2)
            return std::string(verb) + " needs a button, 1 (right) or 2 (middle)";
        if (!Number(Word(line), e.position.x) || !Number(Word(line), e.position.y))
            return std::string(verb) + " needs X and Y";
        if (!Trim(line).empty()) return "unexpected text after X and Y";
        return {};
    }
    if (verb == "text") {
        e.kind = ReplayEvent::Kind::Text;
        // One separator, then the string as written (it may have spaces of its own).
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        // For "12 text  hi" the value is " hi": the first space separated, the second belongs to
        // the string.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        e.value = std::string(line);
        return e.value.empty() ? "text needs a string" : "";
    }
    return verb.empty() ? "an event name is missing" : "unknown event \"" + std::string(verb) + "\"";
}

}  // namespace

std::vector<ReplayEvent> ParseReplayScript(const std::string& text) {
    std::vector<ReplayEvent> events;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the logged number is the line's place in the file.
        ++number;
        std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        ReplayEvent e;
        std::string why = ParseLine(line, e);
        if (!why.empty()) {
            Log::Warning("input script line " + std::to_string(number) + " skipped (" + why +
                         "): " + std::string(line));
            continue;
        }
        events.push_back(std::move(e));
    }
    // Frames 5 down, 3 key, 5 up become 3 key, 5 down, 5 up; an unstable sort could put the up
    // before its down.
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    return events;
}

}  // namespace eng
