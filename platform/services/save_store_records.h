#pragma once

// Typed records on the save store. Include from .cpp files only: it pulls in the whole of
// nlohmann/json. A record type T serialises through to_json/from_json on nlohmann::ordered_json
// found by argument-dependent lookup; binary values (pictures) go to the store's blob table.
//
// A record type may also read itself member by member, with from_json(j, record, damage) found the
// same way: a member of the wrong type is reported to `damage` (one log line, bounded_json.h) and
// read as its default, the rest of the record kept. Such a record is damaged as a whole only when
// that reader throws (its top level is not an object) or the store cannot give the document back.

#include "platform/engine/log.h"
#include "platform/services/bounded_json.h"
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

// Records that are saved as one unit (SaveStore::SaveJsonTogether): Add each, then Save. A record
// that cannot be written keeps the whole batch from being saved, so the store never holds half.
class RecordBatch {
  public:
    template <class T>
    void Add(std::string_view key, const T& record) {
        if (failed_) return;
        try {
            records_.emplace_back(std::string(key), nlohmann::ordered_json(record));
        } catch (const std::exception& error) {
            engine::Log::Error("Save store: cannot write the record " + std::string(key) + ": " + error.what());
            failed_ = true;
        }
    }

    // Members added to the record stored under `key`: `record` holds only what is new
    // (SaveStore::SaveJsonChanges), so the stored record is not written again.
    template <class T>
    void AddMembers(std::string_view key, const T& record) {
        if (failed_) return;
        try {
            added_.emplace_back(std::string(key), nlohmann::ordered_json(record));
        } catch (const std::exception& error) {
            engine::Log::Error("Save store: cannot write the record " + std::string(key) + ": " + error.what());
            failed_ = true;
        }
    }

    // True when every record is on disk. The batch is spent either way.
    bool Save(SaveStore& store) {
        if (failed_) return false;
        if (added_.empty()) return store.SaveJsonTogether(std::move(records_));
        return store.SaveJsonChanges(std::move(records_), std::move(added_));
    }

  private:
    SaveStore::JsonRecords records_;
    SaveStore::JsonRecords added_;
    bool failed_ = false;
};

template <class T>
concept ReadsMemberByMember =
    requires(const nlohmann::ordered_json& j, T& record, MemberDamage& damage) { from_json(j, record, damage); };

namespace detail {

template <class T>
std::optional<T> ReadRecord(std::string_view key, const nlohmann::ordered_json& document,
                            int* damaged_members = nullptr) {
    try {
        T record{};
        if constexpr (ReadsMemberByMember<T>) {
            MemberDamage damage("Save store: the record " + std::string(key));
            from_json(document, record, damage);
            if (damaged_members != nullptr) *damaged_members = damage.Count();
        } else {
            document.get_to(record);
        }
        return record;
    } catch (const std::exception& error) {
        engine::Log::Error("Save store: the record " + std::string(key) + " is damaged (" + error.what() +
                           "); using the default");
        return std::nullopt;
    }
}

}  // namespace detail

// nullopt when the key is absent or the stored record cannot be read back as a T (logged).
template <class T>
std::optional<T> LoadRecord(SaveStore& store, std::string_view key) {
    nlohmann::ordered_json document;
    if (!store.LoadJson(key, document)) return std::nullopt;
    return detail::ReadRecord<T>(key, document);
}

// As LoadRecord; `damaged_members` tells how many members were read as their defaults (0 for a
// record read whole), for a caller that has a better way back than the defaults.
template <class T>
std::optional<T> LoadRecordNotingDamage(SaveStore& store, std::string_view key, int& damaged_members) {
    damaged_members = 0;
    nlohmann::ordered_json document;
    if (!store.LoadJson(key, document)) return std::nullopt;
    return detail::ReadRecord<T>(key, document, &damaged_members);
}

template <class T>
T LoadRecord(SaveStore& store, std::string_view key, T fallback) {
    std::optional<T> record = LoadRecord<T>(store, key);
    return record ? std::move(*record) : std::move(fallback);
}

// As LoadRecord, with the record's binary values left in the store (SaveStore::LoadJsonByReference):
// T reads each one as a StoredBinary (stored_binary.h).
template <class T>
std::optional<T> LoadRecordByReference(SaveStore& store, std::string_view key) {
    nlohmann::ordered_json document;
    if (!store.LoadJsonByReference(key, document)) return std::nullopt;
    return detail::ReadRecord<T>(key, document);
}

template <class T>
T LoadRecordByReference(SaveStore& store, std::string_view key, T fallback) {
    std::optional<T> record = LoadRecordByReference<T>(store, key);
    return record ? std::move(*record) : std::move(fallback);
}

}  // namespace services
