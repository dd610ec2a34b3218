// The save file reader: the bytes of a save file, or (first byte 'P') a plaintext document the
// target enciphers first, so the fuzzer also reaches the document and the player record.
#include "FuzzSupport.h"
#include "foundation/save/Crypt.h"
#include "foundation/save/RecordJson.h"
#include "foundation/save/SaveData.h"
#include "foundation/save/UserDataBank.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Round round;
    std::string_view input = fuzz::Text(data, size);
    std::string bytes;
    if (!input.empty() && input.front() == 'P') {
        auto cipher = Crypt::Encrypt(std::string(input.substr(1)));
        if (!cipher) return 0;
        bytes = *cipher;
    } else {
        bytes = std::string(input);
    }
    SaveData::Dictionary pairs;
    if (!SaveData::SaveDataBase::ReadDocument(bytes, pairs).empty()) return 0;
    // Every value read as the game reads the player record.
    for (const auto& [key, value] : pairs) {
        auto record = eng::ParseOrderedJson(value);
        if (!record || !record->is_object()) continue;
        UserDataBank bank;
        try {
            record->get_to(bank);
        } catch (const nlohmann::json::exception&) {}
        eng::OrderedJson back = bank;
        RecordJson::Dump(back);
    }
    return 0;
}
