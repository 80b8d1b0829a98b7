// One stored value as a damaged disk or a hand edit may leave it, read back through the save
// store's typed loaders and as the game's own records. The first byte picks the kind the row
// claims (low three bits) and how the value is stored (next two: bytes, text, an integer or a
// real made of the next eight bytes); the rest is the value.
#include "alchemy/DataUser.h"
#include "emoji/DataUser.h"
#include "fuzz/fuzz_support.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <memory>

namespace {

struct Stores {
    std::unique_ptr<services::SqliteSaveStore> store;
    sqlite3* raw = nullptr;
    sqlite3_stmt* put = nullptr;

    Stores() {
        const auto file = fuzz::Dir() / "save.db";
        store = std::make_unique<services::SqliteSaveStore>(file);
        if (sqlite3_open(file.c_str(), &raw) != SQLITE_OK) __builtin_trap();
        sqlite3_exec(raw, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        if (sqlite3_prepare_v2(raw, "INSERT OR REPLACE INTO entries(key, kind, value) VALUES('k', ?1, ?2)", -1,
                               &put, nullptr) != SQLITE_OK) {
            __builtin_trap();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static Stores stores;
    const int kind = data[0] & 0x07;  // 0 and 7 are kinds no store writes
    const int storage = (data[0] >> 3) & 0x03;
    const char* value = reinterpret_cast<const char*>(data + 1);
    const int length = static_cast<int>(size - 1);
    sqlite3_reset(stores.put);
    sqlite3_bind_int(stores.put, 1, kind);
    if (storage == 0) {
        sqlite3_bind_blob(stores.put, 2, value, length, SQLITE_TRANSIENT);
    } else if (storage == 1) {
        sqlite3_bind_text(stores.put, 2, value, length, SQLITE_TRANSIENT);
    } else {
        std::uint64_t bits = 0;
        std::memcpy(&bits, value, std::min<std::size_t>(size - 1, sizeof(bits)));
        if (storage == 2) {
            sqlite3_bind_int64(stores.put, 2, static_cast<sqlite3_int64>(bits));
        } else {
            double real = 0;
            std::memcpy(&real, &bits, sizeof(real));
            sqlite3_bind_double(stores.put, 2, real);
        }
    }
    if (sqlite3_step(stores.put) != SQLITE_DONE) return 0;

    services::SqliteSaveStore& store = *stores.store;
    store.LoadBool("k");
    store.LoadInt("k");
    store.LoadString("k");
    store.LoadDateTime("k");
    store.LoadIntList("k");
    nlohmann::ordered_json document;
    // Stored text is not checked for UTF-8 (nor need it be: it goes back out as CBOR).
    if (store.LoadJson("k", document)) document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    services::LoadRecord<Emoji::DataUser>(store, "k");
    // The pictures left in the store, each read back as a screen would ask for it.
    if (const auto made = services::LoadRecordByReference<Emoji::DataUser>(store, "k")) {
        for (const auto& [key, record] : made->AllElementMerge) record->ByteIcon.Read(&store);
    }
    services::LoadRecord<Little::DataUser>(store, "k");
    return 0;
}
