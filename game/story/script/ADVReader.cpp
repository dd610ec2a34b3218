/*
 * Turns a story id into its list of commands. The id is checked, resolved against the allowed
 * extensions and loaded as text; the text is then cut into lines and each line at its commas.
 * Parsing works on the text alone, so Parse can be called without any resource behind it.
 */
#include "story/script/ADVReader.h"

#include <array>

#include "foundation/support/Loggeer.h"
#include "platform/Resources.h"

namespace {

// A script is a text file; a picture or table of the same stem is not one.
constexpr std::array<std::string_view, 2> kScriptExtensions{"", ".txt"};

// "bg,park," gives the command "bg" with the parameters "park" and an empty text, because the last
// comma still opens a field.
ADVCommandData ParseLine(std::string_view line) {
    ADVCommandData data;
    size_t start = 0;
    bool first = true;
    while (true) {
        size_t comma = line.find(',', start);
        std::string_view field = line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
        if (first)
            data.command = std::string(field);
        else
            data.param.emplace_back(field);
        first = false;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return data;
}

}  // namespace

std::vector<ADVCommandData> ADVReader::Parse(std::string_view text) {
    std::vector<ADVCommandData> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (!line.empty()) lines.push_back(ParseLine(line));
        if (end == std::string_view::npos) break;
        // After a final line end, start equals the size and the loop stops, so no extra line is
        // made.
        start = end + 1;
        // CRLF is one line end.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

bool ADVReader::IsUsableId(std::string_view id) {
    if (id.empty() || id.front() == '/') return false;
    if (id.find('\\') != std::string_view::npos || id.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (true) {
        size_t slash = id.find('/', start);
        std::string_view part = id.substr(start, slash == std::string_view::npos ? id.npos : slash - start);
        // For "a/" the last part starts at the very end and comes out empty, so a closing slash is
        // refused like a doubled one.
        if (part.empty() || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::optional<std::vector<ADVCommandData>> ADVReader::Read(const std::string& file) const {
    const std::string path = kFolder + file;
    std::optional<std::string> text;
    // The id is tested first, so an unusable one never reaches the resource lookup.
    if (IsUsableId(file) && eng::ResolveResource(path, kScriptExtensions))
        text = eng::LoadText(path, kScriptExtensions);
    if (!text) {
        Loggeer::DebugLogTextRed("そんなもの無いよ " + path);
        return std::nullopt;
    }
    return Parse(*text);
}
