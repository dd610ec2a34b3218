/*
 * Turns the text fields of one script line into a typed ADVLine, or into a reason why that failed.
 * DecodeADVLine puts a Reader over the fields, and the case for the command calls its typed reads
 * in the order the fields stand in the script. The first failure turns the later reads into
 * no-ops, so the cases need no checks of their own and Ok is asked once at the end.
 */
#include "story/script/ADVLine.h"

#include <cctype>

#include "platform/Csv.h"

namespace ADVParam {

std::optional<int> Integer(std::string_view field) { return eng::ParseInt(field); }

std::optional<float> Decimal(std::string_view field) { return eng::ParseFloat(field); }

std::optional<bool> Truth(std::string_view field) {
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
    // Only the field is lowered, so word has to be given in lower case. A field of " TRUE " has
    // lost its blanks by now and matches "true". The cast is needed because tolower is undefined
    // for negative char values, which non-ASCII bytes can be.
    auto equals = [field](std::string_view word) {
        if (field.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(field[i])) != word[i]) return false;
        return true;
    };
    if (equals("true")) return true;
    if (equals("false")) return false;
    return std::nullopt;
}

}  // namespace ADVParam

namespace {

// Walks the parameters in order; the first failure is kept for the log.
class Reader {
public:
    // Both arguments are held by reference and have to outlive the reader. The reason has to start
    // empty, since Ok takes an empty one as success.
    Reader(const std::vector<std::string>& param, std::string& why) : param_(param), why_(why) {}

    bool Ok() const { return why_.empty(); }

    // A limit of 0 means no range check. With a limit of 3, the values 0 to 2 pass, while -1 or 3
    // fails with "is not 0 to 2". On failure out keeps its old value.
    void Integer(int& out, const char* what, int limit = 0) {
        const std::string* field = Next(what);
        if (!field) return;
        auto v = ADVParam::Integer(*field);
        if (!v) return Fail(what, *field, "is not an integer");
        if (limit > 0 && (*v < 0 || *v >= limit)) return Fail(what, *field, "is not 0 to " + std::to_string(limit - 1));
        out = *v;
    }
    void Decimal(float& out, const char* what) {
        const std::string* field = Next(what);
        if (!field) return;
        auto v = ADVParam::Decimal(*field);
        if (!v) return Fail(what, *field, "is not a decimal number");
        out = *v;
    }
    void Truth(bool& out, const char* what) {
        const std::string* field = Next(what);
        if (!field) return;
        auto v = ADVParam::Truth(*field);
        if (!v) return Fail(what, *field, "is not True or False");
        out = *v;
    }
    void Text(std::string& out, const char* what) {
        if (const std::string* field = Next(what)) out = *field;
    }

private:
    // After a failure this returns null before touching why_, so the log gets the first cause and
    // not a later one. An empty field still counts as present and uses up its place; only running
    // out of fields makes one missing.
    const std::string* Next(const char* what) {
        if (!Ok()) return nullptr;
        if (index_ >= param_.size()) {
            why_ = std::string(what) + " is missing";
            return nullptr;
        }
        return &param_[index_++];
    }
    void Fail(const char* what, const std::string& field, const std::string& reason) {
        why_ = std::string(what) + " \"" + field + "\" " + reason;
    }

    const std::vector<std::string>& param_;
    std::string& why_;
    size_t index_ = 0;
};

}  // namespace

std::optional<ADVLine> DecodeADVLine(ADVCommand command, const std::vector<std::string>& param, std::string* why) {
    std::string reason;
    Reader r(param, reason);
    ADVLine line;
    line.command = command;
    auto slot = [&] { r.Integer(line.slot, "slot", ADVLine::kSlots); };
    auto colour = [&] {
        r.Decimal(line.color.r, "red");
        r.Decimal(line.color.g, "green");
        r.Decimal(line.color.b, "blue");
        r.Decimal(line.color.a, "alpha");
    };
    // For CHMOVE with the fields 1 and 5, the slot becomes 1, then 5 is out of range and the
    // reason reads: position "5" is not 0 to 2.
    switch (command) {
        case ADVCommand::CHSET:
            slot();
            r.Text(line.name, "image");
            r.Integer(line.number, "position", ADVLine::kPositions);
            break;
        case ADVCommand::CHDEL: slot(); break;
        case ADVCommand::CHIMG:
            slot();
            r.Text(line.name, "image");
            break;
        case ADVCommand::CHFACE:
            slot();
            r.Text(line.name, "image");
            r.Decimal(line.x, "x");
            r.Decimal(line.y, "y");
            break;
        case ADVCommand::CHDISP:
            slot();
            r.Truth(line.flag, "show");
            break;
        case ADVCommand::CHMOVE:
            slot();
            r.Integer(line.number, "position", ADVLine::kPositions);
            break;
        case ADVCommand::CHFADE:
            slot();
            r.Truth(line.flag, "fade in");
            r.Decimal(line.seconds, "seconds");
            break;
        case ADVCommand::CHSHAKE:
            slot();
            r.Decimal(line.x, "force");
            r.Decimal(line.seconds, "seconds");
            break;
        case ADVCommand::CHCOLOR:
            slot();
            colour();
            break;
        case ADVCommand::CHSORT:
            slot();
            // No limit is passed, so orders below 0 or above 2 are accepted.
            r.Integer(line.number, "order");
            break;
        case ADVCommand::BGSET: r.Text(line.name, "image"); break;
        case ADVCommand::BGFADE:
            r.Truth(line.flag, "fade in");
            r.Decimal(line.seconds, "seconds");
            break;
        case ADVCommand::BGSHAKE:
            r.Decimal(line.x, "force");
            r.Decimal(line.seconds, "seconds");
            break;
        case ADVCommand::BGCOLOR: colour(); break;
        case ADVCommand::TEXT:
            r.Text(line.key, "speaker");
            r.Text(line.key2, "line");
            break;
        case ADVCommand::TEXTDISP: r.Truth(line.flag, "show"); break;
        case ADVCommand::TITLE: r.Text(line.key, "title"); break;
        case ADVCommand::WAIT: r.Decimal(line.seconds, "seconds"); break;
        case ADVCommand::EFFECT:
            r.Text(line.name, "effect");
            r.Decimal(line.x, "x");
            r.Decimal(line.y, "y");
            break;
        case ADVCommand::VIVE: r.Decimal(line.seconds, "seconds"); break;
        case ADVCommand::BGM: r.Text(line.name, "music"); break;
        case ADVCommand::SE: r.Text(line.name, "sound"); break;
        // These read no fields, so decoding succeeds whatever follows the keyword.
        case ADVCommand::END:
        case ADVCommand::ERROR: break;
    }
    // A failed line may be half filled, so it is dropped whole. The caller may pass null for why,
    // and on success it is left untouched.
    if (!r.Ok()) {
        if (why) *why = reason;
        return std::nullopt;
    }
    return line;
}
