#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BuiltTexts.h"
#include "CapturedLog.h"
#include "app/GameApp.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/TextLanguage.h"
#include "ui/Text.h"

namespace {

// Every text the player reads comes from the localisation table, in Japanese and in English.
class App_ShownTexts : public ::testing::Test {
protected:
    void TearDown() override {
        UserData::language = SystemLanguage::English;
        eng::World::SetCurrent(nullptr);
    }

    // Code points of a UTF-8 text.
    static std::vector<char32_t> CodePoints(const std::string& s) {
        std::vector<char32_t> out;
        for (size_t i = 0; i < s.size();) {
            auto c = static_cast<unsigned char>(s[i]);
            int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
            char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
            for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
            out.push_back(cp);
            i += static_cast<size_t>(extra) + 1;
        }
        return out;
    }

    // Numbers, counts ("x3", "+5") and marks (stars, check marks, arrows) belong to no language.
    static bool LanguageFree(const std::string& text) {
        static const std::regex count("[x+\\-]?[0-9]+");
        if (std::regex_match(text, count)) return true;
        for (char32_t c : CodePoints(text)) {
            bool ascii = c < 0x80 && !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
            bool mark = c == 0xD7 || (c >= 0x2000 && c <= 0x2BFF);
            if (!ascii && !mark) return false;
        }
        return true;
    }

    // The row texts of one language as patterns: "{0}" stands for a number.
    static std::vector<std::regex> Patterns(bool japanese) {
        std::vector<std::regex> out;
        for (const LocalizeData& row : Localize::LocalizeData().localizeDataList) {
            std::string text = Localize::GetText(row.Key, japanese);
            std::string pattern;
            for (size_t i = 0; i < text.size(); ++i) {
                if (text.compare(i, 3, "{0}") == 0) {
                    pattern += "-?[0-9]+";
                    i += 2;
                } else if (std::string("\\^$.|?*+()[]{}").find(text[i]) != std::string::npos) {
                    pattern += std::string("\\") + text[i];
                } else {
                    pattern += text[i];
                }
            }
            out.emplace_back(pattern);
        }
        return out;
    }
};

// Each template the game registers, built in each language: every text widget, shown or not,
// reads as a row of that language (or as a bare number). A layout built before the language is
// known carries its English in a TextLanguage, which counts for English.
TEST_F(App_ShownTexts, EveryTemplateShowsTableTextsInThePlayersLanguage) {
    CapturedLog log;
    GameApp::RegisterTemplates();
    ASSERT_GE(eng::Templates::Names().size(), 10u);
    for (bool japanese : {true, false}) {
        const std::vector<std::regex> rows = Patterns(japanese);
        int texts = 0;
        builttexts::ForEach(japanese, [&](const eng::Text& t, const std::string& shown) {
            if (shown.empty() || LanguageFree(shown)) return;
            ++texts;
            bool fromTable = false;
            for (const std::regex& row : rows) fromTable = fromTable || std::regex_match(shown, row);
            EXPECT_TRUE(fromTable) << (japanese ? "ja " : "en ") << builttexts::PathOf(&t.gameObject()) << ": \""
                                   << shown << "\" is no row of the localisation table";
        });
        EXPECT_GT(texts, 50) << "the walk reached the screens' texts";
    }
}

// The keys the code looks up while playing (status lines, toasts, labels set when a dialog
// opens): every key-like literal of a file that reads the table, and every constant named
// "...Key", names a row with both texts. Every row has both texts, too.
TEST_F(App_ShownTexts, EveryKeyTheCodeLooksUpHasAJapaneseAndAnEnglishText) {
    std::set<std::string> rows;
    for (const LocalizeData& row : Localize::LocalizeData().localizeDataList) {
        rows.insert(row.Key);
        EXPECT_FALSE(row.J_Text.empty()) << row.Key << " has no Japanese";
        EXPECT_FALSE(row.E_Text.empty()) << row.Key << " has no English";
    }
    const std::regex keyLike("\"([A-Z][A-Z0-9]*_[A-Z0-9_]*[A-Z0-9])\"");
    const std::regex keyConstant("k[A-Za-z]*Key\\s*=\\s*\"([A-Z][A-Z0-9_]*)\"");
    std::map<std::string, std::string> used;  // key -> a file naming it
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PUZZLE_GAME_SOURCE_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string source = buffer.str();
        const std::string file = entry.path().filename().string();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), keyConstant); it != std::sregex_iterator();
             ++it)
            used[(*it)[1]] = file;
        const bool readsTable = source.find("foundation/tables/Localize.h") != std::string::npos ||
                                source.find("ShellUi::LayoutText") != std::string::npos;
        if (!readsTable || file == "Localize.cpp") continue;
        for (auto it = std::sregex_iterator(source.begin(), source.end(), keyLike); it != std::sregex_iterator(); ++it)
            used[(*it)[1]] = file;
    }
    EXPECT_GT(used.size(), 60u) << "the scan found the code's keys";
    for (const auto& [key, file] : used) EXPECT_TRUE(rows.count(key)) << file << " looks up " << key << ", no row";
}

}  // namespace
