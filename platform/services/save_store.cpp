/*
 * Fallbacks built on the single-key calls a concrete store supplies. Added members are joined to
 * loaded records in memory, then take the same one-by-one save path as whole records. Operations
 * that need a disk log an error and report failure.
 */
#include "platform/services/save_store.h"

#include "platform/engine/log.h"
#include "platform/services/record_additions.h"
#include "platform/services/stored_binary.h"

#include <nlohmann/json.hpp>

namespace services {

bool SaveStore::SaveJsonTogether(JsonRecords records) {
    bool saved = true;
    // SaveJson stands left of && so a failed record does not stop later ones from being saved.
    for (auto& [key, document] : records) saved = SaveJson(key, std::move(document)) && saved;
    return saved;
}

bool SaveStore::SaveJsonChanges(JsonRecords whole, JsonRecords added) {
    for (auto& [key, document] : added) {
        nlohmann::ordered_json record;
        // The stored record is the base, so its values win: {a:1} with {a:2, b:3} added gives
        // {a:1, b:3}.
        if (LoadJson(key, record) && record.is_object()) {
            AddMembers(record, std::move(document));
            document = std::move(record);
        }
        whole.emplace_back(std::move(key), std::move(document));
    }
    return SaveJsonTogether(std::move(whole));
}

bool SaveStore::FoldAdditions(std::string_view key) {
    nlohmann::ordered_json record;
    // A failed load stops here, so an absent key is not saved as null.
    return LoadJsonByReference(key, record) && SaveJson(key, std::move(record));
}

std::string SaveStore::SetAsideValue(std::string_view key) {
    engine::Log::Error("Save store: " + std::string(key) + " cannot be kept aside: this store keeps nothing on disk");
    return {};
}

bool SaveStore::ReadBinary(const BlobReference&, std::vector<std::uint8_t>&) {
    engine::Log::Error("Save store: this store keeps no pictures apart from its records");
    return false;
}

}  // namespace services
