#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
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

    void Save(ProgressSnapshot snapshot);
    // Returns once everything asked for so far is in the store (or failed, logged).
    void Flush();

    // How many saves reached the store, and whether the last one was written in full.
    std::uint64_t WrittenCount() const;

  private:
    void Run();
    static bool Write(services::SaveStore& store, const ProgressSnapshot& snapshot);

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
