/*
 * Turns text with simple markup into measured lines. ParseRichText yields runs of one colour and
 * weight, Tokenize regroups their characters into words, spaces and newlines, and WrapText places
 * those tokens through a LineBuilder. Fonts are unknown here: widths come from the caller's
 * measure function, in the same unit as maxWidth. Nothing is kept between calls.
 */
#include "render/TextLayout.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace eng {

namespace {

struct NamedColor {
    const char* name;
    uint32_t rgb;
};
// The colour names rich text has always understood.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},      {"black", 0x000000},   {"blue", 0x0000ff},    {"brown", 0xa52a2a},  {"cyan", 0x00ffff},
    {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},   {"grey", 0x808080},   {"gray", 0x808080},
    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000},     {"orange", 0xffa500},  {"purple", 0x800080},  {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},      {"white", 0xffffff},   {"yellow", 0xffff00},
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts a value with or without matching quotes. Names must match exactly, in lower case. `out`
// is written only on success.
bool ParseColor(std::string_view v, Color& out) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return false;
        uint32_t value = 0;
        for (char c : v) {
            int h = Hex(c);
            if (h < 0) return false;
            value = value * 16 + static_cast<uint32_t>(h);
        }
        // With eight digits the last two are alpha: ff000080 gives red 0xff0000 with alpha
        // 128/255.
        out = v.size() == 6 ? Color::Rgb(value) : Color::Rgb(value >> 8, (value & 0xff) / 255.f);
        return true;
    }
    for (const auto& n : kNamedColors)
        if (v == n.name) {
            out = Color::Rgb(n.rgb);
            return true;
        }
    return false;
}

// Grows the last run when colour and weight match, so neighbouring runs always differ and empty
// text never makes a run.
void Append(std::vector<TextRun>& runs, std::string_view text, Color color, bool bold) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().color == color && runs.back().bold == bold)
        runs.back().text += text;
    else
        runs.push_back({std::string(text), color, bold});
}

// Length of the UTF-8 sequence starting at s[i] (1 for a stray byte) and its code point.
size_t Decode(std::string_view s, size_t i, uint32_t& cp) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length. A continuation byte (10xxxxxx) in this place
    // gives 0 and is treated as stray.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the string also counts as one stray byte, so callers always
    // move forward and never read past the end.
    if (n == 0 || i + n > s.size()) {
        cp = 0xFFFD;
        return 1;
    }
    // Keeps the lead byte's payload bits; each later byte adds six. E4 B8 AD starts as 4, becomes
    // 0x138, then 0x4E2D.
    cp = n == 1 ? c : c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) {
            cp = 0xFFFD;
            return 1;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    return n;
}

// Characters in these ranges become tokens of their own, which is what allows a line break on
// either side of them.
bool IsCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000;
}

// Characters that must not begin a line.
bool IsClosing(uint32_t cp) {
    static const std::u32string kClosing =
        U",.!?:;)]}、。，．・：；？！ー）」』】〕〉》”’…ぁぃぅぇぉっゃゅょァィゥェォッャュョ";
    return kClosing.find(static_cast<char32_t>(cp)) != std::u32string::npos;
}

enum class TokenKind { Word, Space, Newline };

// A word has several pieces when its colour or weight changes midway. `closing` describes the
// token's first character, and `width` stays 0 until WrapText measures it.
struct Token {
    TokenKind kind = TokenKind::Word;
    bool closing = false;
    std::vector<TextRun> pieces;
    float width = 0;
};

std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens;
    // Lives outside the run loop, so "<b>He</b>llo" stays one word although it comes from two
    // runs.
    bool open = false;  // the last token is a word that may grow
    for (const auto& run : runs) {
        std::string_view s = run.text;
        for (size_t i = 0; i < s.size();) {
            uint32_t cp;
            size_t n = Decode(s, i, cp);
            std::string_view ch = s.substr(i, n);
            i += n;
            // Dropped without ending anything, so "\r\n" makes one line break.
            if (cp == '\r') continue;
            TokenKind kind = cp == '\n' ? TokenKind::Newline : cp == ' ' ? TokenKind::Space : TokenKind::Word;
            bool alone = kind != TokenKind::Word || IsCjk(cp);
            if (!open || alone) tokens.push_back({kind, IsClosing(cp), {}, 0});
            Append(tokens.back().pieces, ch, run.color, run.bold);
            open = !alone;
        }
    }
    return tokens;
}

float Measure(const std::vector<TextRun>& pieces, const MeasureText& measure) {
    float w = 0;
    for (auto& p : pieces) w += measure(p.text, p.bold);
    return w;
}

// Collects the line being filled; width_ is the sum of its token widths.
class LineBuilder {
public:
    std::vector<TextLine> lines;

    bool empty() const { return parts_.empty(); }
    float width() const { return width_; }
    void Add(const Token& t) {
        parts_.push_back(t);
        width_ += t.width;
    }
    void Flush() {
        // Trailing spaces leave the line together with their width, so they cannot shift centred
        // or right-aligned text. With no parts at all Flush still adds an empty line, which is how
        // blank lines survive.
        while (!parts_.empty() && parts_.back().kind == TokenKind::Space) {
            width_ -= parts_.back().width;
            parts_.pop_back();
        }
        TextLine line;
        for (auto& t : parts_)
            for (auto& p : t.pieces) Append(line.runs, p.text, p.color, p.bold);
        line.width = std::max(0.f, width_);
        lines.push_back(std::move(line));
        parts_.clear();
        width_ = 0;
    }

private:
    std::vector<Token> parts_;
    float width_ = 0;
};

// A word too wide for any line, cut between its characters.
void AddCut(LineBuilder& b, const Token& word, float maxWidth, const MeasureText& measure) {
    for (const auto& piece : word.pieces) {
        std::string_view s = piece.text;
        for (size_t i = 0; i < s.size();) {
            uint32_t cp;
            size_t n = Decode(s, i, cp);
            Token ch{TokenKind::Word, false, {{std::string(s.substr(i, n)), piece.color, piece.bold}}, 0};
            ch.width = Measure(ch.pieces, measure);
            i += n;
            // An empty line takes a character even if it is wider than maxWidth, so cutting always
            // gets on. At 10 a character and maxWidth 25, "abcde" becomes "ab", "cd" and an open
            // "e" that the next token may join.
            if (!b.empty() && b.width() + ch.width > maxWidth) b.Flush();
            b.Add(ch);
        }
    }
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color base, bool rich) {
    std::vector<TextRun> runs;
    if (!rich) {
        Append(runs, text, base, false);
        return runs;
    }
    // A stack for nested colours. The base colour is never popped, so a stray </color> leaves
    // back() valid.
    std::vector<Color> colors{base};
    int bold = 0;
    // Start of the text not yet put into a run. Only an understood tag moves it, so an unknown tag
    // is still inside the stretch when that is flushed.
    size_t literalFrom = 0;
    auto flushLiteral = [&](size_t to) {
        Append(runs, text.substr(literalFrom, to - literalFrom), colors.back(), bold > 0);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        size_t close = text.find('>', i);
        if (close == std::string_view::npos) break;
        std::string_view tag = text.substr(i + 1, close - i - 1);
        Color c;
        bool known = true;
        if (tag.starts_with("color=") && ParseColor(tag.substr(6), c)) {
            flushLiteral(i);
            colors.push_back(c);
        } else if (tag == "/color") {
            flushLiteral(i);
            if (colors.size() > 1) colors.pop_back();
        } else if (tag == "b") {
            flushLiteral(i);
            ++bold;
        } else if (tag == "/b") {
            flushLiteral(i);
            bold = std::max(0, bold - 1);
        } else {
            // `i` stays on this '<', so the scan goes on inside the unknown tag: in "a < b <b>c"
            // the later <b> is still found.
            known = false;
        }
        if (known) {
            literalFrom = close + 1;
            i = close;
        }
    }
    flushLiteral(text.size());
    return runs;
}

std::vector<TextLine> WrapText(const std::vector<TextRun>& runs, float maxWidth, const MeasureText& measure) {
    auto tokens = Tokenize(runs);
    LineBuilder b;
    if (tokens.empty()) return {};
    for (auto& t : tokens) {
        if (t.kind == TokenKind::Newline) {
            // Each newline closes a line, and so does the end of the text: "a\n" gives "a" and an
            // empty line.
            b.Flush();
            continue;
        }
        // Spaces at the start of any line are dropped, also after '\n' and when wrapping is off.
        if (t.kind == TokenKind::Space && b.empty()) continue;
        t.width = Measure(t.pieces, measure);
        bool fits = maxWidth <= 0 || b.width() + t.width <= maxWidth;
        // A space may pass the edge because Flush trims it, and closing punctuation may hang over
        // it. At 10 a character and maxWidth 50, "aaaa bb" fills 50 with its space, then "bb"
        // would reach 70 and starts a new line.
        if (fits || t.kind == TokenKind::Space || (t.closing && !b.empty())) {
            b.Add(t);
            continue;
        }
        if (!b.empty()) b.Flush();
        if (t.width <= maxWidth)
            b.Add(t);
        else
            AddCut(b, t, maxWidth, measure);
    }
    b.Flush();
    return std::move(b.lines);
}

}  // namespace eng
