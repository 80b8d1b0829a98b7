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
    if (newer.dataUser) {
        waiting.dataUser = std::move(newer.dataUser);
        waiting.dataUserAdded.reset();
    }
    if (newer.dataUserAdded) {
        // Made since the newest record put: after whatever of it is waiting.
        DataUser* into = waiting.dataUser ? &*waiting.dataUser : waiting.dataUserAdded ? &*waiting.dataUserAdded : nullptr;
        if (into == nullptr) {
            waiting.dataUserAdded = std::move(newer.dataUserAdded);
        } else {
            for (const auto& [key, record] : newer.dataUserAdded->AllElementMerge) into->AllElementMerge.Insert(key, record);
        }
    }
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
    {
        std::lock_guard lock(mutex_);
        put_ = Mark(made);
    }
    std::lock_guard writing(write_mutex_);
    stored_ = Mark(made);
    unsavedWhole_.reset();
    unsavedAdded_ = DataUser{};
    additions_ = 0;
}

void ProgressWriter::PutMade(const DataUser& made, ProgressSnapshot& snapshot) {
    std::lock_guard lock(mutex_);
    std::optional<DataUser> added = put_ ? AddedSince(*put_, made) : std::nullopt;
    if (added) {
        snapshot.dataUserAdded = std::move(added);
        snapshot.dataUser.reset();
    } else {
        snapshot.dataUser = made;
        snapshot.dataUserAdded.reset();
    }
    put_ = Mark(made);
}

ProgressWriter::MadeMark ProgressWriter::Mark(const DataUser& made) {
    MadeMark mark;
    mark.size = made.AllElementMerge.Size();
    if (mark.size > 0) {
        const auto& [key, record] = *std::prev(made.AllElementMerge.end());
        mark.lastKey = key;
        mark.last = record;
    }
    return mark;
}

std::optional<DataUser> ProgressWriter::AddedSince(const MadeMark& mark, const DataUser& made) {
    if (made.AllElementMerge.Size() < mark.size) return std::nullopt;
    // Made emojis are only ever added at the end: the marked ones are the first `size`, and the
    // last of those is the very record marked. Walked from the end, so this costs what was added.
    auto first_new = made.AllElementMerge.end();
    std::advance(first_new, -static_cast<std::ptrdiff_t>(made.AllElementMerge.Size() - mark.size));
    if (mark.size > 0) {
        const auto& [key, record] = *std::prev(first_new);
        if (key != mark.lastKey || record != mark.last) return std::nullopt;
    }
    DataUser added;
    for (auto it = first_new; it != made.AllElementMerge.end(); ++it) added.AllElementMerge.Insert(it->first, it->second);
    return added;
}

void ProgressWriter::Append(DataUser& to, const DataUser& more) {
    for (const auto& [key, record] : more.AllElementMerge) to.AllElementMerge.Insert(key, record);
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
    {
        std::lock_guard writing(write_mutex_);
        if (additions_ > 0) Fold(*connection);
    }
    lock.lock();
    idle_.notify_all();
}

bool ProgressWriter::Write(services::SaveStore& store, ProgressSnapshot& snapshot) {
    std::lock_guard writing(write_mutex_);
    if (snapshot.dataUser) {
        // A whole record handed over: only what the store lacks is written when it is the stored
        // record grown.
        std::optional<DataUser> added = stored_ ? AddedSince(*stored_, *snapshot.dataUser) : std::nullopt;
        if (added) {
            unsavedWhole_.reset();
            unsavedAdded_ = std::move(*added);
        } else {
            unsavedWhole_ = std::move(snapshot.dataUser);
            unsavedAdded_ = DataUser{};
        }
    }
    if (snapshot.dataUserAdded) Append(unsavedWhole_ ? *unsavedWhole_ : unsavedAdded_, *snapshot.dataUserAdded);

    // A made emoji sits in both records: they go down together, so a kill or a full disk never
    // keeps the picture without its level-bar entry (or the reverse).
    services::RecordBatch records;
    const bool adding = !unsavedWhole_ && !unsavedAdded_.AllElementMerge.Empty();
    if (unsavedWhole_) {
        records.Add(KeyES3Manager::Emoiji_KeyDataUser, *unsavedWhole_);
    } else if (adding) {
        // The stored record is not written again: only what was made since.
        records.AddMembers(KeyES3Manager::Emoiji_KeyDataUser, unsavedAdded_);
    }
    if (snapshot.dataMergeSuccessfully) {
        records.Add(KeyES3Manager::Emoiji_KeyDataMergeSuccessfully, *snapshot.dataMergeSuccessfully);
    }
    bool ok = records.Save(store);
    if (ok && unsavedWhole_) {
        stored_ = Mark(*unsavedWhole_);
        unsavedWhole_.reset();
        additions_ = 0;
    } else if (ok && adding) {
        MadeMark grown = Mark(unsavedAdded_);
        grown.size += stored_ ? stored_->size : 0;
        stored_ = std::move(grown);
        unsavedAdded_ = DataUser{};
        ++additions_;
        if (additions_ >= kFoldEvery) Fold(store);
    }
    if (snapshot.dataUnLock) ok = store.SaveIntList(KeyES3Manager::KeyDataUnLock, *snapshot.dataUnLock) && ok;
    if (!ok) engine::Log::Error("Emoji progress: a record could not be saved");
    return ok;
}

void ProgressWriter::Fold(services::SaveStore& store) {
    // The store folds its own record: nothing the game holds is needed, and the same emojis stay.
    if (store.FoldAdditions(KeyES3Manager::Emoiji_KeyDataUser)) {
        additions_ = 0;
    } else {
        engine::Log::Error("Emoji progress: the made emojis could not be folded into their record");
    }
}

}  // namespace Emoji
