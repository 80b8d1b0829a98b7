/*
 * Passes bools and ints to the device's save store and copes with having none. The store is looked
 * up again on each call, so one installed later is picked up.
 */
#include "retention/RetentionStore.h"

#include "platform/engine/log.h"
#include "platform/services/device_services.h"
#include "platform/services/save_store.h"

#include <string>

namespace retention_store {
namespace {

// Used by the saves only: a lost save deserves an error line, while a load without a store quietly
// gives its fallback.
services::SaveStore* Store(std::string_view key) {
    services::SaveStore* store = services::Devices().save_store;
    if (!store) engine::Log::Error("No save store: \"" + std::string(key) + "\" is not kept");
    return store;
}

}  // namespace

bool LoadBool(std::string_view key, bool fallback) {
    services::SaveStore* store = services::Devices().save_store;
    return store ? store->LoadBool(key, fallback) : fallback;
}

std::int32_t LoadInt(std::string_view key, std::int32_t fallback) {
    services::SaveStore* store = services::Devices().save_store;
    return store ? store->LoadInt(key, fallback) : fallback;
}

void SaveBool(std::string_view key, bool value) {
    if (services::SaveStore* store = Store(key)) store->SaveBool(key, value);
}

void SaveInt(std::string_view key, std::int32_t value) {
    if (services::SaveStore* store = Store(key)) store->SaveInt(key, value);
}

}  // namespace retention_store
