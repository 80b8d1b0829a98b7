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
};

// Writes the Emoji progress on a thread of its own, through its own connection to the save store,
// so a library of thousands of pictures never stalls a frame. Only the newest state matters: a save
// asked for while another waits replaces that one's records. When the store can have no second
// connection (it lives in memory), saves are written at once on the caller's thread.
class ProgressWriter {
  public:
    explicit ProgressWriter(services::SaveStore& store);
    // Writes what is still waiting, then stops the thread.
    ~ProgressWriter();
    ProgressWriter(const ProgressWriter&) = delete;
    ProgressWriter& operator=(const ProgressWriter&) = delete;

    // The made emojis as the store holds them, just loaded from it: a later save that only adds to
    // them adds rows beside the stored record instead of writing it again. Without this the first
    // save writes the record whole.
    void StoredAlready(const DataUser& made);

    void Save(ProgressSnapshot snapshot);
    // Returns once everything asked for so far is in the store (or failed, logged).
    void Flush();

    // How many saves reached the store, and whether the last one was written in full.
    std::uint64_t WrittenCount() const;

    // A save that only adds made emojis writes them beside the stored record; after this many such
    // saves the next writes the record whole again, folding them in, so a load joins few.
    static constexpr int kFoldEvery = 256;

  private:
    // What this writer knows the store holds of the made emojis: how many, and the last of them
    // (kept alive, so a record made later at the same address cannot pass for it).
    struct StoredMade {
        std::size_t size = 0;
        std::string lastKey;
        std::shared_ptr<const EmojiMergeData> last;
    };

    void Run();
    // `fold`: the made emojis are written whole whatever the store holds.
    bool Write(services::SaveStore& store, ProgressSnapshot& snapshot, bool fold = false);
    // The made emojis of `made` the store does not hold yet, when it holds every other one; null
    // when `made` is not the stored record with emojis added (the first save, a record replaced).
    std::optional<DataUser> AddedTo(const DataUser& made) const;
    static StoredMade Remember(const DataUser& made);

    // Guards the writing state below: saves may be written on the caller's thread as well.
    std::mutex write_mutex_;
    std::optional<StoredMade> stored_;
    // The newest made emojis written as additions since the record was last written whole (for the
    // fold when the writer stops), and how many saves added them.
    std::optional<DataUser> unfolded_;
    int additions_ = 0;

    services::SaveStore& store_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<ProgressSnapshot> pending_;
    bool writing_ = false;
    bool stop_ = false;
    bool threaded_ = true;
    std::uint64_t written_ = 0;
    std::thread thread_;
};

}  // namespace Emoji
