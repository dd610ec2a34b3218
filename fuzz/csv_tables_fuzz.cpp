// The master tables: the first byte picks a table, the rest is its CSV text; then lookups.
#include "FuzzSupport.h"
#include "foundation/tables/Block.h"
#include "foundation/tables/SlotData.h"
#include "foundation/tables/Stage.h"
#include "foundation/tables/StageEvent.h"
#include "foundation/tables/StageGenerate.h"
#include "foundation/tables/StageVictory.h"
#include "platform/Csv.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Round round;
    // The selector byte has to exist: with size 0, size - 1 would wrap round to a huge length.
    if (size == 0) return 0;
    const std::string_view csv = fuzz::Text(data + 1, size - 1);
    std::string error;
    // The bare parser sees the text first, whichever table is picked, and its result is not used.
    eng::ParseCsv(csv, &error);
    // The digits '0' to '5' pick cases 0 to 5 in order, since '0' is 48 and 48 % 6 is 0, which
    // makes seed files easy to write by hand.
    switch (data[0] % 6) {
        case 0:
            Block::LoadFromCsv(csv);
            // The look-ups run whatever the load made of the text, so they must cope with ids that
            // have no row, negative ones included.
            for (int id : {-1, 0, 1, 7, 1000}) {
                Block::GetBlockData(id);
                Block::GetInitialStateBlock(id);
            }
            break;
        case 1:
            SlotData::LoadFromCsv(csv);
            for (int id : {-1, 0, 1, 2}) SlotData::GetBlockSlotData(id);
            break;
        case 2:
            Stage::LoadFromCsv(csv);
            for (int id : {0, 1, 41}) Stage::GetData(id);
            break;
        case 3:
            StageEvent::LoadFromCsv(csv);
            for (int id : {0, 1}) {
                StageEvent::GetData(id);
                StageEvent::GetStageEventData(id);
            }
            break;
        case 4:
            StageGenerate::LoadFromCsv(csv);
            StageGenerate::GetBlockData("1");
            break;
        default:
            StageVictory::LoadFromCsv(csv);
            for (int id : {0, 1}) StageVictory::GetData(id);
            break;
    }
    return 0;
}
