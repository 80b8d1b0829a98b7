// A damaged save file: the bytes are written as a player's save.db and opened by the save store,
// which must use it, set it aside for a fresh one, or leave it and keep this run in memory.
#include "emoji/DataUser.h"
#include "fuzz/fuzz_support.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Clear();
    const auto file = fuzz::Dir() / "save.db";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        services::SqliteSaveStore store(file);
        store.LoadInt("Emoiji_Level");
        store.LoadString("Emoiji_Name");
        store.LoadIntList("Emoiji_List");
        services::LoadRecord<Emoji::DataUser>(store, "Emoiji_KeyDataUser");
        if (const auto made = services::LoadRecordByReference<Emoji::DataUser>(store, "Emoiji_KeyDataUser")) {
            for (const auto& [key, record] : made->AllElementMerge) record->ByteIcon.Read(&store);
        }
        // On a file (the one given, or a fresh one after it was set aside) the save must hold; a
        // file the store will not touch leaves it keeping values in memory for this run.
        const bool saved = store.SaveInt("Emoiji_Level", 3);
        if (saved == store.File().empty()) __builtin_trap();
        if (store.LoadInt("Emoiji_Level") != 3) __builtin_trap();
    }
    return 0;
}
