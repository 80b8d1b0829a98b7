#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "emoji/DataUser.h"
#include "emoji/ElementDataMergeSuccessfully.h"

namespace services {
class SaveStore;
}

namespace Emoji {

// What reaches the save store in one go: any of the three progress records. Made-emoji records
// are never changed once made, so a copy shares their pictures with the game and costs a key and
// a pointer per emoji.
struct ProgressSnapshot {
    std::optional<DataUser> dataUser;
    std::optional<ElementDataMergeSuccessfully> dataMergeSuccessfully;
    std::optional<std::vector<std::int32_t>> dataUnLock;
    // Instead of dataUser: only the made emojis added since the record last handed to the writer
    // (ProgressWriter::PutMade), so a save after one more costs the same for any library.
    std::optional<DataUser> dataUserAdded;
};

// Writes the Emoji progress on a thread of its own, through its own connection to the save store,
// so a library of thousands of pictures never stalls a frame. Only the newest state matters: a save
// asked for while another waits replaces that one's records. When the store can have no second
// connection (it lives in memory), saves are written at once on the caller's thread.
//
// Made emojis are only ever added, so once the writer knows what the store holds it writes only the
// emojis made since, beside the stored record (SaveStore::SaveJsonChanges), instead of the whole
// record again; every kFoldEvery such saves, and when it stops, it has the store fold them in.
class ProgressWriter {
  public:
    explicit ProgressWriter(services::SaveStore& store);
    // Writes what is still waiting, then stops the thread.
    ~ProgressWriter();
    ProgressWriter(const ProgressWriter&) = delete;
    ProgressWriter& operator=(const ProgressWriter&) = delete;

    // The made emojis as the store holds them, just loaded from it: later saves that only add to
    // them write the new ones alone. Without this the first save writes the record whole.
    void StoredAlready(const DataUser& made);
    // Puts `made` into `snapshot` for Save: the emojis made since the record last put, when `made`
    // is that record grown (what the game does between saves), else a copy of the whole record.
    void PutMade(const DataUser& made, ProgressSnapshot& snapshot);

    void Save(ProgressSnapshot snapshot);
    // Returns once everything asked for so far is in the store (or failed, logged).
    void Flush();

    // How many saves reached the store, and whether the last one was written in full.
    std::uint64_t WrittenCount() const;

    // Saves that add made emojis beside the stored record before the store folds them in: a load
    // joins at most about this many.
    static constexpr int kFoldEvery = 256;

  private:
    // A made-emoji record as far as growing it goes: how many, and the last of them (kept alive,
    // so a record made later at the same address cannot pass for it).
    struct MadeMark {
        std::size_t size = 0;
        std::string lastKey;
        std::shared_ptr<const EmojiMergeData> last;
    };
    static MadeMark Mark(const DataUser& made);
    // The emojis of `made` after those `mark` stands for, when `made` is that record grown; null
    // otherwise (another record, or emojis gone).
    static std::optional<DataUser> AddedSince(const MadeMark& mark, const DataUser& made);
    static void Append(DataUser& to, const DataUser& more);

    void Run();
    bool Write(services::SaveStore& store, ProgressSnapshot& snapshot);
    // Made emojis saved as additions go into the stored record itself.
    void Fold(services::SaveStore& store);

    services::SaveStore& store_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<ProgressSnapshot> pending_;
    std::optional<MadeMark> put_;  // the record last put into a snapshot (guarded by mutex_)
    bool writing_ = false;
    bool stop_ = false;
    bool threaded_ = true;
    std::uint64_t written_ = 0;

    // The writing side (guarded by write_mutex_: saves may be written on the caller's thread too).
    // What the store holds, once known; made emojis handed over but not stored yet (a failed save
    // keeps them for the next): a whole record, or additions to the stored one.
    std::mutex write_mutex_;
    std::optional<MadeMark> stored_;
    std::optional<DataUser> unsavedWhole_;
    DataUser unsavedAdded_;
    int additions_ = 0;

    std::thread thread_;
};

}  // namespace Emoji
