#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

// The game's one logging entry. Every DebugLog line goes to the platform log and is kept,
// numbered, for the in-game debug log view; error lines go to the error log only.
class Loggeer {
public:
    // Newest last, each already prefixed "#n# ". Only the last kMaxLines are kept so a long
    // run does not grow without bound; numbering goes on past the trimmed lines.
    static inline std::deque<std::string> logList;
    static constexpr size_t kMaxLines = 5000;

    static void DebugLog(const std::string& text);
    static void DebugLog(std::string_view text) { DebugLog(std::string(text)); }
    static void DebugLog(const char* text) { DebugLog(std::string(text ? text : "")); }
    // Numbers, bools and anything else that can be streamed.
    template <typename T>
    requires(!std::convertible_to<const T&, std::string_view>) static void DebugLog(const T& value) {
        DebugLog(ToText(value));
    }

    static void DebugLogTextRed(const std::string& text);
    static void ErrorLog(const std::string& text);

    // Lines logged so far, trimmed ones included (the number the last line carries).
    static uint64_t LineCount() { return lineCount_; }
    // Empties the list and restarts the numbering at 1 (tests).
    static void ResetForTest();

private:
    template <typename T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            // As the game's own log lines spell them ("通信 : True").
            return value ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, value);
        } else {
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }

    static inline uint64_t lineCount_ = 0;
};
