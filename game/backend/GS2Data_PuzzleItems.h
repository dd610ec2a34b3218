#pragma once
#include <array>
#include <map>
#include <string>

#include "core/Component.h"
#include "core/Routine.h"
#include "gamebackend/Models.h"

// The cached item wallets: the four in-puzzle items and the three pre-stage help items. Static
// operations on the bank's cache, like the coins.
class GS2Data_PuzzleItems : public eng::Component {
public:
    // In the order they are read (and tested by name).
    static constexpr std::array<const char*, 7> kNamespaces{"hammer",    "magatama", "jyuzu",     "omamori",
                                                            "kongousyo", "bomb",     "magicStone"};

    // Wallet namespace -> the wallet last read; only names read so far.
    std::map<std::string, gamebackend::Wallet> items;

    static GS2Data_PuzzleItems* Current();

    static eng::Routine UpdateAllData();
    // Reads one wallet into `items`; a failed read leaves the map as it was.
    static eng::Routine UpdateData(std::string namespaceName);
    // Free + paid; 0 for a name never read.
    static int GetItemValue(const std::string& namespaceName);
};
