#include "emoji/ProgressWriter.h"

#include <iterator>
#include <memory>

#include "platform/engine/log.h"
#include "platform/services/save_store.h"
#include "platform/services/save_store_records.h"
#include "shell/KeyES3Manager.h"

namespace Emoji {

namespace {

// Later parts replace earlier ones; parts the later save does not carry stay.
void MergeInto(ProgressSnapshot& waiting, ProgressSnapshot newer) {
    if (newer.dataUser) waiting.dataUser = std::move(newer.dataUser);
    if (newer.dataMergeSuccessfully) waiting.dataMergeSuccessfully = std::move(newer.dataMergeSuccessfully);
    if (newer.dataUnLock) waiting.dataUnLock = std::move(newer.dataUnLock);
}

}  // namespace

ProgressWriter::ProgressWriter(services::SaveStore& store) : store_(store) {
    thread_ = std::thread([this] { Run(); });
}

ProgressWriter::~ProgressWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ProgressWriter::StoredAlready(const DataUser& made) {
    std::lock_guard lock(write_mutex_);
    stored_ = Remember(made);
    unfolded_.reset();
    additions_ = 0;
}

ProgressWriter::StoredMade ProgressWriter::Remember(const DataUser& made) {
    StoredMade stored;
    stored.size = made.AllElementMerge.Size();
    if (stored.size > 0) {
        const auto& [key, record] = *std::prev(made.AllElementMerge.end());
        stored.lastKey = key;
        stored.last = record;
    }
    return stored;
}

std::optional<DataUser> ProgressWriter::AddedTo(const DataUser& made) const {
    if (!stored_ || made.AllElementMerge.Size() < stored_->size) return std::nullopt;
    // Made emojis are only ever added at the end: the stored ones are the first `size`, and the
    // last of those is the very record the store was given.
    auto first_new = made.AllElementMerge.end();
    std::advance(first_new, -static_cast<std::ptrdiff_t>(made.AllElementMerge.Size() - stored_->size));
    if (stored_->size > 0) {
        const auto& [key, record] = *std::prev(first_new);
        if (key != stored_->lastKey || record != stored_->last) return std::nullopt;
    }
    DataUser added;
    for (auto it = first_new; it != made.AllElementMerge.end(); ++it) added.AllElementMerge.Insert(it->first, it->second);
    return added;
}

void ProgressWriter::Save(ProgressSnapshot snapshot) {
    std::unique_lock lock(mutex_);
    if (!threaded_) {
        lock.unlock();
        const bool ok = Write(store_, snapshot);
        lock.lock();
        if (ok) ++written_;
        return;
    }
    if (pending_) {
        MergeInto(*pending_, std::move(snapshot));
    } else {
        pending_ = std::move(snapshot);
    }
    wake_.notify_all();
}

void ProgressWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

std::uint64_t ProgressWriter::WrittenCount() const {
    std::lock_guard lock(mutex_);
    return written_;
}

void ProgressWriter::Run() {
    // Opening the second connection checks the file; that belongs on this thread too.
    std::unique_ptr<services::SaveStore> connection = store_.OpenWriterConnection();
    std::unique_lock lock(mutex_);
    if (!connection) {
        // No second connection: the caller's thread writes, as it always may on the main store.
        threaded_ = false;
        std::optional<ProgressSnapshot> waiting = std::move(pending_);
        pending_.reset();
        if (waiting) {
            writing_ = true;
            lock.unlock();
            const bool ok = Write(store_, *waiting);
            lock.lock();
            writing_ = false;
            if (ok) ++written_;
        }
        idle_.notify_all();
        return;
    }
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_; });
        if (!pending_) break;  // stopping with nothing left
        ProgressSnapshot snapshot = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        lock.unlock();
        const bool ok = Write(*connection, snapshot);
        // The snapshot's records die here, off the main thread, with their last references.
        snapshot = {};
        lock.lock();
        writing_ = false;
        if (ok) ++written_;
        idle_.notify_all();
    }
    lock.unlock();
    // Stopping: made emojis saved as additions go into the record itself, so the file holds them
    // whole for a game that reads the record alone.
    ProgressSnapshot fold;
    {
        std::lock_guard writing(write_mutex_);
        if (unfolded_) fold.dataUser = std::move(unfolded_);
    }
    if (fold.dataUser) Write(*connection, fold, /*fold=*/true);
    lock.lock();
    idle_.notify_all();
}

bool ProgressWriter::Write(services::SaveStore& store, ProgressSnapshot& snapshot, bool fold) {
    std::lock_guard writing(write_mutex_);
    // A made emoji sits in both records: they go down together, so a kill or a full disk never
    // keeps the picture without its level-bar entry (or the reverse).
    services::RecordBatch records;
    bool added = false;
    bool whole = false;
    if (snapshot.dataUser) {
        std::optional<DataUser> additions =
            !fold && additions_ < kFoldEvery ? AddedTo(*snapshot.dataUser) : std::optional<DataUser>();
        if (!additions) {
            records.Add(KeyES3Manager::Emoiji_KeyDataUser, *snapshot.dataUser);
            whole = true;
        } else if (!additions->AllElementMerge.Empty()) {
            // The stored record is not written again: only what was made since.
            records.AddMembers(KeyES3Manager::Emoiji_KeyDataUser, *additions);
            added = true;
        }
    }
    if (snapshot.dataMergeSuccessfully) {
        records.Add(KeyES3Manager::Emoiji_KeyDataMergeSuccessfully, *snapshot.dataMergeSuccessfully);
    }
    bool ok = records.Save(store);
    if (ok && snapshot.dataUser && (whole || added)) {
        stored_ = Remember(*snapshot.dataUser);
        if (added) {
            unfolded_ = std::move(snapshot.dataUser);
            ++additions_;
        } else {
            unfolded_.reset();
            additions_ = 0;
        }
    }
    if (snapshot.dataUnLock) ok = store.SaveIntList(KeyES3Manager::KeyDataUnLock, *snapshot.dataUnLock) && ok;
    if (!ok) engine::Log::Error("Emoji progress: a record could not be saved");
    return ok;
}

}  // namespace Emoji
