#include "platform/services/save_store.h"

#include <nlohmann/json.hpp>

namespace services {

bool SaveStore::SaveJsonTogether(JsonRecords records) {
    bool saved = true;
    for (auto& [key, document] : records) saved = SaveJson(key, std::move(document)) && saved;
    return saved;
}

}  // namespace services
