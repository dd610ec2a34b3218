// The --input replay script.
#include "FuzzSupport.h"
#include "loop/Engine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Round round;
    auto events = eng::ParseReplayScript(std::string(fuzz::Text(data, size)));
    // The replay relies on file order kept within a frame and frames never going back.
    for (size_t i = 1; i < events.size(); ++i)
        if (events[i].frame < events[i - 1].frame) __builtin_trap();
    return 0;
}
