// The stage board file: lines of "x,y,blockID,slotID".
#include "FuzzSupport.h"
#include "puzzle/board/StageBoardFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Round round;
    // The grid is not checked: this target looks for a crash or a sanitizer report while parsing.
    StageGrid grid = StageBoardFile::Parse(fuzz::Text(data, size), "fuzz.txt");
    (void)grid;
    return 0;
}
