#pragma once

#include "platform/engine/time.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

struct BlobReference;

// The next value of a counter kept in the store: one more, but never past the largest int (a
// counter at the limit stays there rather than wrapping to a negative number). Every stored
// counter counts up through this.
constexpr std::int32_t NextCount(std::int32_t count) {
    return count < std::numeric_limits<std::int32_t>::max() ? count + 1 : count;
}

// The game's key-value save store. Every call is synchronous: when a save returns true the value
// is on disk and survives the process being killed right after. False means it is not: it could
// not be saved, or a store that lost its file keeps it for this run only (logged either way).
//
// Loads never fail loudly: an absent key gives the fallback (or nullopt), and so does a stored
// value that is damaged or of another type, with an error line in the log.
//
// Each type has its own name on purpose: with overloads, Load("key", "text") would quietly pick
// the bool overload.
class SaveStore {
  public:
    virtual ~SaveStore() = default;

    virtual bool KeyExists(std::string_view key) = 0;

    virtual std::optional<bool> LoadBool(std::string_view key) = 0;
    virtual std::optional<std::int32_t> LoadInt(std::string_view key) = 0;
    virtual std::optional<std::string> LoadString(std::string_view key) = 0;
    virtual std::optional<engine::LocalDateTime> LoadDateTime(std::string_view key) = 0;
    virtual std::optional<std::vector<std::int32_t>> LoadIntList(std::string_view key) = 0;
    // Fills `out` with the stored document, binary values (pictures) included. False when the
    // key is absent or the stored document is damaged.
    virtual bool LoadJson(std::string_view key, nlohmann::ordered_json& out) = 0;
    // Like LoadJson, but the binary values stay in the store: each comes back as a reference
    // (stored_binary.h) that ReadBinary turns into the bytes when they are needed, so a record of
    // thousands of pictures loads without them. Saving such a document writes the references back
    // as they were, keeping their pictures, without reading them. A picture missing from the store
    // does not make the record damaged here (logged; reading it fails later). This default, for
    // stores that keep nothing on disk, gives the bytes themselves.
    virtual bool LoadJsonByReference(std::string_view key, nlohmann::ordered_json& out) {
        return LoadJson(key, out);
    }
    // The bytes of a binary value left in the store. False, with an error line, when they are
    // missing or damaged. Any thread may call it: a store on disk serialises it with its other calls,
    // and it reads one row, so a worker that decodes pictures needs no connection of its own.
    virtual bool ReadBinary(const BlobReference& reference, std::vector<std::uint8_t>& out);

    virtual bool SaveBool(std::string_view key, bool value) = 0;
    virtual bool SaveInt(std::string_view key, std::int32_t value) = 0;
    virtual bool SaveString(std::string_view key, std::string_view value) = 0;
    virtual bool SaveDateTime(std::string_view key, const engine::LocalDateTime& value) = 0;
    virtual bool SaveIntList(std::string_view key, const std::vector<std::int32_t>& value) = 0;
    // Takes the document by value so a caller can move a large record in without a copy.
    virtual bool SaveJson(std::string_view key, nlohmann::ordered_json document) = 0;

    // Documents that only make sense together (progress spread over several keys): true when every
    // one is on disk; false when none of them is, each key keeping what it held before, so a kill
    // or a failed write never leaves half of them saved. This default, for stores that keep nothing
    // across runs anyway, saves them one by one; a store on disk overrides it.
    using JsonRecords = std::vector<std::pair<std::string, nlohmann::ordered_json>>;
    virtual bool SaveJsonTogether(JsonRecords records);

    // As SaveJsonTogether for the records in `whole`, and in the same transaction members added to
    // records already stored: each document in `added` has its record's shape and holds only what
    // is new. Loading the key gives the stored record with those members added (AddMembers in
    // record_additions.h: a member the record holds keeps its value); a key with no record takes
    // the document as its record; a later whole save of the key replaces the record and every
    // addition. So a record of thousands of members gains one without being written again. This
    // default, for stores that keep nothing on disk, joins them in memory and saves them whole.
    virtual bool SaveJsonChanges(JsonRecords whole, JsonRecords added);
    // Writes the record under `key` whole with what was added to it joined in, so a load has none
    // to join: the same record, stored as one. False (logged) when it cannot be read or written.
    // This default loads it and saves it back.
    virtual bool FoldAdditions(std::string_view key);

    // Keeps the stored bytes of `key` exactly as they are in a file beside the store, so a value
    // that cannot be read is not lost when the game writes a new one in its place; the key itself
    // is left as it is. Returns that file's path, or "" when nothing could be kept (the key is
    // absent, the store lives in memory, the file could not be written: logged). This default,
    // for stores that keep nothing on disk, keeps nothing.
    virtual std::string SetAsideValue(std::string_view key);

    // A second connection to the same store for one other thread (a writer that keeps large
    // records off the frame), or null when the store cannot have one (it lives in memory). Each
    // connection is used by one thread only; they see each other's saves.
    virtual std::unique_ptr<SaveStore> OpenWriterConnection() { return nullptr; }

    // The game goes to the background: a store on disk takes a backup of itself now, off the
    // calling thread (stores that keep nothing on disk have nothing to keep).
    virtual void BackUpNow() {}

    bool LoadBool(std::string_view key, bool fallback) { return LoadBool(key).value_or(fallback); }
    std::int32_t LoadInt(std::string_view key, std::int32_t fallback) {
        return LoadInt(key).value_or(fallback);
    }
    std::string LoadString(std::string_view key, std::string_view fallback) {
        auto value = LoadString(key);
        return value ? std::move(*value) : std::string(fallback);
    }
    engine::LocalDateTime LoadDateTime(std::string_view key, const engine::LocalDateTime& fallback) {
        return LoadDateTime(key).value_or(fallback);
    }
    std::vector<std::int32_t> LoadIntList(std::string_view key, const std::vector<std::int32_t>& fallback) {
        auto value = LoadIntList(key);
        return value ? std::move(*value) : fallback;
    }
};

}  // namespace services
