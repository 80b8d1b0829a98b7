#pragma once

// Typed records on the save store. Include from .cpp files only: it pulls in the whole of
// nlohmann/json. A record type T serialises through to_json/from_json on nlohmann::ordered_json
// found by argument-dependent lookup; binary values (pictures) go to the store's blob table.

#include "platform/engine/log.h"
#include "platform/services/save_store.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace services {

template <class T>
bool SaveRecord(SaveStore& store, std::string_view key, const T& record) {
    nlohmann::ordered_json document;
    try {
        document = record;
    } catch (const std::exception& error) {
        engine::Log::Error("Save store: cannot write the record " + std::string(key) + ": " + error.what());
        return false;
    }
    return store.SaveJson(key, std::move(document));
}

// nullopt when the key is absent or the stored record cannot be read back as a T (logged).
template <class T>
std::optional<T> LoadRecord(SaveStore& store, std::string_view key) {
    nlohmann::ordered_json document;
    if (!store.LoadJson(key, document)) return std::nullopt;
    try {
        T record{};
        document.get_to(record);
        return record;
    } catch (const std::exception& error) {
        engine::Log::Error("Save store: the record " + std::string(key) + " is damaged (" + error.what() +
                           "); using the default");
        return std::nullopt;
    }
}

template <class T>
T LoadRecord(SaveStore& store, std::string_view key, T fallback) {
    std::optional<T> record = LoadRecord<T>(store, key);
    return record ? std::move(*record) : std::move(fallback);
}

}  // namespace services
