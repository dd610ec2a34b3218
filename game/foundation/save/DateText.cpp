/*
 * Writes date-times as ISO text and reads them back from ISO or older regional forms. Parse trims
 * the text, tries ISO first and falls back to ParseRegional, which cuts the text at its first
 * blank into a date and a clock with an optional AM or PM. SplitNumbers breaks both into digit
 * groups, and a text that fits no form gives nullopt.
 */
#include "foundation/save/DateText.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <vector>

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Numbers separated by `sep`, each 1 to 4 digits; empty on anything else.
std::vector<std::string_view> SplitNumbers(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t end = s.find(sep, start);
        std::string_view part = s.substr(start, end == std::string_view::npos ? end : end - start);
        if (part.empty() || part.size() > 4) return {};
        for (char c : part)
            if (c < '0' || c > '9') return {};
        parts.push_back(part);
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// SplitNumbers has already limited the text to 1 to 4 digits, so the conversion can neither fail
// nor overflow an int.
int ToInt(std::string_view digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// Only `a` is raised to upper case, so `b` must be given in capitals.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

std::optional<eng::UtcTime> ParseRegional(std::string_view text) {
    using namespace std::chrono;
    size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    std::string_view datePart = text.substr(0, blank);
    std::string_view rest = Trim(text.substr(blank + 1));

    char sep = 0;
    // With mixed separators the last one in this list wins, and SplitNumbers then refuses the part
    // still holding the other.
    for (char c : {'/', '.', '-'})
        if (datePart.find(c) != std::string_view::npos) sep = c;
    auto date = sep ? SplitNumbers(datePart, sep) : std::vector<std::string_view>{};
    if (date.size() != 3) return std::nullopt;
    int y, mo, d;
    // The four-digit group marks the year. "25/12/2026" has first = 25, so it is day 25 of month
    // 12, while "05/06/2026" reads as May 6.
    if (date[0].size() == 4) {
        y = ToInt(date[0]), mo = ToInt(date[1]), d = ToInt(date[2]);
    } else if (date[2].size() == 4) {
        y = ToInt(date[2]);
        int first = ToInt(date[0]), second = ToInt(date[1]);
        // Month first is the American form; a first number past 12 or dots mean day first.
        bool dayFirst = sep == '.' || first > 12;
        mo = dayFirst ? second : first;
        d = dayFirst ? first : second;
    } else {
        return std::nullopt;
    }

    int meridiem = 0;  // 1 AM, 2 PM
    size_t blank2 = rest.find(' ');
    std::string_view timePart = rest.substr(0, blank2);
    if (blank2 != std::string_view::npos) {
        std::string_view mark = Trim(rest.substr(blank2 + 1));
        if (SameLetters(mark, "AM")) {
            meridiem = 1;
        } else if (SameLetters(mark, "PM")) {
            meridiem = 2;
        } else {
            return std::nullopt;
        }
    }
    auto clock = SplitNumbers(timePart, ':');
    if (clock.size() != 2 && clock.size() != 3) return std::nullopt;
    int h = ToInt(clock[0]), mi = ToInt(clock[1]), se = clock.size() == 3 ? ToInt(clock[2]) : 0;
    if (meridiem) {
        if (h < 1 || h > 12) return std::nullopt;
        // 12 % 12 is 0, so 12 AM becomes hour 0 and 12 PM hour 12; 3 PM becomes 15.
        h = h % 12 + (meridiem == 2 ? 12 : 0);
    }
    if (h > 23 || mi > 59 || se > 59) return std::nullopt;
    year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // Refuses days the month lacks, such as February 30, and months 0 or 13.
    if (!ymd.ok()) return std::nullopt;
    return eng::UtcTime(sys_days(ymd) + hours(h) + minutes(mi) + seconds(se));
}

}  // namespace

std::string DateText::Format(eng::UtcTime t) { return eng::FormatIsoUtc(t); }

std::optional<eng::UtcTime> DateText::Parse(std::string_view text) {
    text = Trim(text);
    if (auto iso = eng::ParseIsoUtc(text)) return iso;
    return ParseRegional(text);
}
