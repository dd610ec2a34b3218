// The story script: the input is a script's text; each line is then decoded as the player would.
#include "FuzzSupport.h"
#include "story/script/ADVLine.h"
#include "story/script/ADVReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Round round;
    const std::vector<ADVCommandData> lines = ADVReader::Parse(fuzz::Text(data, size));
    for (const ADVCommandData& line : lines) {
        std::optional<ADVCommand> command = ADVCommandFromKeyword(line.command);
        if (!command) continue;
        std::string why;
        std::optional<ADVLine> decoded = DecodeADVLine(*command, line.param, &why);
        // A line refused says why; one accepted keeps its slot and position on the stage.
        if (!decoded && why.empty()) __builtin_trap();
        if (decoded && (decoded->slot < 0 || decoded->slot >= ADVLine::kSlots)) __builtin_trap();
    }
    ADVReader::IsUsableId(fuzz::Text(data, size));
    return 0;
}
