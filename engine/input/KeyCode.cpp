/*
 * Translates between KeyCode values and their spellings, with one constant table behind every
 * lookup. Each row ties a code to the engine's own name and to SDL's name, so text from either
 * source finds the same key. KeyCodeName gives out the engine's name alone, while KeyCodeFromName
 * accepts both spellings. AllKeyCodes hands out just the codes, from an array filled from the
 * table once.
 */
#include "input/KeyCode.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace eng {

namespace {

// One row of kKeys. The array's size is written by hand and has to match the rows: a size above
// the row count would leave zero-filled entries at the end, whose null names the lookups below
// would then read.
struct KeyName {
    KeyCode code;
    // What KeyCodeName returns and what KeyCodeFromName tries first. For some keys it equals
    // `platform` ("Tab"), for others not ("Alpha1" against "1").
    const char* name;
    // What SDL_GetKeyName calls the key.
    const char* platform;
};

// Ascending by code.
constexpr std::array<KeyName, 126> kKeys{{
    {KeyCode::Backspace, "Backspace", "Backspace"},
    {KeyCode::Tab, "Tab", "Tab"},
    {KeyCode::Clear, "Clear", "Clear"},
    {KeyCode::Return, "Return", "Return"},
    {KeyCode::Pause, "Pause", "Pause"},
    {KeyCode::Escape, "Escape", "Escape"},
    {KeyCode::Space, "Space", "Space"},
    {KeyCode::Exclaim, "Exclaim", "!"},
    {KeyCode::DoubleQuote, "DoubleQuote", "\""},
    {KeyCode::Hash, "Hash", "#"},
    {KeyCode::Dollar, "Dollar", "$"},
    {KeyCode::Percent, "Percent", "%"},
    {KeyCode::Ampersand, "Ampersand", "&"},
    {KeyCode::Quote, "Quote", "'"},
    {KeyCode::LeftParen, "LeftParen", "("},
    {KeyCode::RightParen, "RightParen", ")"},
    {KeyCode::Asterisk, "Asterisk", "*"},
    {KeyCode::Plus, "Plus", "+"},
    {KeyCode::Comma, "Comma", ","},
    {KeyCode::Minus, "Minus", "-"},
    {KeyCode::Period, "Period", "."},
    {KeyCode::Slash, "Slash", "/"},
    {KeyCode::Alpha0, "Alpha0", "0"},
    {KeyCode::Alpha1, "Alpha1", "1"},
    {KeyCode::Alpha2, "Alpha2", "2"},
    {KeyCode::Alpha3, "Alpha3", "3"},
    {KeyCode::Alpha4, "Alpha4", "4"},
    {KeyCode::Alpha5, "Alpha5", "5"},
    {KeyCode::Alpha6, "Alpha6", "6"},
    {KeyCode::Alpha7, "Alpha7", "7"},
    {KeyCode::Alpha8, "Alpha8", "8"},
    {KeyCode::Alpha9, "Alpha9", "9"},
    {KeyCode::Colon, "Colon", ":"},
    {KeyCode::Semicolon, "Semicolon", ";"},
    {KeyCode::Less, "Less", "<"},
    {KeyCode::Equals, "Equals", "="},
    {KeyCode::Greater, "Greater", ">"},
    {KeyCode::Question, "Question", "?"},
    {KeyCode::At, "At", "@"},
    {KeyCode::LeftBracket, "LeftBracket", "["},
    {KeyCode::Backslash, "Backslash", "\\"},
    {KeyCode::RightBracket, "RightBracket", "]"},
    {KeyCode::Caret, "Caret", "^"},
    {KeyCode::Underscore, "Underscore", "_"},
    {KeyCode::BackQuote, "BackQuote", "`"},
    {KeyCode::A, "A", "A"},
    {KeyCode::B, "B", "B"},
    {KeyCode::C, "C", "C"},
    {KeyCode::D, "D", "D"},
    {KeyCode::E, "E", "E"},
    {KeyCode::F, "F", "F"},
    {KeyCode::G, "G", "G"},
    {KeyCode::H, "H", "H"},
    {KeyCode::I, "I", "I"},
    {KeyCode::J, "J", "J"},
    {KeyCode::K, "K", "K"},
    {KeyCode::L, "L", "L"},
    {KeyCode::M, "M", "M"},
    {KeyCode::N, "N", "N"},
    {KeyCode::O, "O", "O"},
    {KeyCode::P, "P", "P"},
    {KeyCode::Q, "Q", "Q"},
    {KeyCode::R, "R", "R"},
    {KeyCode::S, "S", "S"},
    {KeyCode::T, "T", "T"},
    {KeyCode::U, "U", "U"},
    {KeyCode::V, "V", "V"},
    {KeyCode::W, "W", "W"},
    {KeyCode::X, "X", "X"},
    {KeyCode::Y, "Y", "Y"},
    {KeyCode::Z, "Z", "Z"},
    {KeyCode::LeftCurlyBracket, "LeftCurlyBracket", "{"},
    {KeyCode::Pipe, "Pipe", "|"},
    {KeyCode::RightCurlyBracket, "RightCurlyBracket", "}"},
    {KeyCode::Tilde, "Tilde", "~"},
    {KeyCode::Delete, "Delete", "Delete"},
    {KeyCode::Keypad0, "Keypad0", "Keypad 0"},
    {KeyCode::Keypad1, "Keypad1", "Keypad 1"},
    {KeyCode::Keypad2, "Keypad2", "Keypad 2"},
    {KeyCode::Keypad3, "Keypad3", "Keypad 3"},
    {KeyCode::Keypad4, "Keypad4", "Keypad 4"},
    {KeyCode::Keypad5, "Keypad5", "Keypad 5"},
    {KeyCode::Keypad6, "Keypad6", "Keypad 6"},
    {KeyCode::Keypad7, "Keypad7", "Keypad 7"},
    {KeyCode::Keypad8, "Keypad8", "Keypad 8"},
    {KeyCode::Keypad9, "Keypad9", "Keypad 9"},
    {KeyCode::KeypadPeriod, "KeypadPeriod", "Keypad ."},
    {KeyCode::KeypadDivide, "KeypadDivide", "Keypad /"},
    {KeyCode::KeypadMultiply, "KeypadMultiply", "Keypad *"},
    {KeyCode::KeypadMinus, "KeypadMinus", "Keypad -"},
    {KeyCode::KeypadPlus, "KeypadPlus", "Keypad +"},
    {KeyCode::KeypadEnter, "KeypadEnter", "Keypad Enter"},
    {KeyCode::KeypadEquals, "KeypadEquals", "Keypad ="},
    {KeyCode::UpArrow, "UpArrow", "Up"},
    {KeyCode::DownArrow, "DownArrow", "Down"},
    {KeyCode::RightArrow, "RightArrow", "Right"},
    {KeyCode::LeftArrow, "LeftArrow", "Left"},
    {KeyCode::Insert, "Insert", "Insert"},
    {KeyCode::Home, "Home", "Home"},
    {KeyCode::End, "End", "End"},
    {KeyCode::PageUp, "PageUp", "PageUp"},
    {KeyCode::PageDown, "PageDown", "PageDown"},
    {KeyCode::F1, "F1", "F1"},
    {KeyCode::F2, "F2", "F2"},
    {KeyCode::F3, "F3", "F3"},
    {KeyCode::F4, "F4", "F4"},
    {KeyCode::F5, "F5", "F5"},
    {KeyCode::F6, "F6", "F6"},
    {KeyCode::F7, "F7", "F7"},
    {KeyCode::F8, "F8", "F8"},
    {KeyCode::F9, "F9", "F9"},
    {KeyCode::F10, "F10", "F10"},
    {KeyCode::F11, "F11", "F11"},
    {KeyCode::F12, "F12", "F12"},
    {KeyCode::F13, "F13", "F13"},
    {KeyCode::F14, "F14", "F14"},
    {KeyCode::F15, "F15", "F15"},
    {KeyCode::Numlock, "Numlock", "Numlock"},
    {KeyCode::CapsLock, "CapsLock", "CapsLock"},
    {KeyCode::ScrollLock, "ScrollLock", "ScrollLock"},
    {KeyCode::RightShift, "RightShift", "Right Shift"},
    {KeyCode::LeftShift, "LeftShift", "Left Shift"},
    {KeyCode::RightControl, "RightControl", "Right Ctrl"},
    {KeyCode::LeftControl, "LeftControl", "Left Ctrl"},
    {KeyCode::RightAlt, "RightAlt", "Right Alt"},
    {KeyCode::LeftAlt, "LeftAlt", "Left Alt"},
}};

// The codes of kKeys side by side in an array of their own. A span of KeyCode needs them
// contiguous, and in kKeys two pointers sit between one code and the next.
const std::array<KeyCode, kKeys.size()>& Codes() {
    // The lambda runs on the first call only. The array is static, so it lives until the program
    // ends and the spans from AllKeyCodes stay valid.
    static const std::array<KeyCode, kKeys.size()> codes = [] {
        std::array<KeyCode, kKeys.size()> c{};
        for (size_t i = 0; i < kKeys.size(); ++i) c[i] = kKeys[i].code;
        return c;
    }();
    return codes;
}

// Equality without regard to case, byte by byte: "leftshift" matches "LeftShift" but not "Left
// Shift", since a space counts like any other character.
bool SameName(std::string_view a, std::string_view b) {
    // The size test has to come first: this form of std::equal reads as many characters from `b`
    // as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, which a plain char
               // can hold; the cast keeps the argument within 0 to 255.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// A view, not a copy, in the table's order: Backspace first, LeftAlt last.
std::span<const KeyCode> AllKeyCodes() { return Codes(); }

std::string KeyCodeName(KeyCode code) {
    for (const KeyName& k : kKeys)
        if (k.code == code) return k.name;
    // A code without a row ends here. No row is called "None", so feeding this result to
    // KeyCodeFromName gives nullopt, not a code.
    return "None";
}

// Two full passes, the engine's names before SDL's. "leftcontrol" is found in the first; "left
// ctrl" and "1" fail there and are found in the second, as LeftControl and Alpha1.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (const KeyName& k : kKeys)
        if (SameName(name, k.name)) return k.code;
    // No spelling in the table belongs to two different keys, so the order of the passes would
    // only decide a clash brought in by a new row.
    for (const KeyName& k : kKeys)
        if (SameName(name, k.platform)) return k.code;
    // An empty name gets here too, because no row has an empty spelling.
    return std::nullopt;
}

}  // namespace eng
