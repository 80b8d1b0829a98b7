#include "emoji/ProgressWriter.h"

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
    idle_.notify_all();
}

bool ProgressWriter::Write(services::SaveStore& store, const ProgressSnapshot& snapshot) {
    // A made emoji sits in both records: they go down together, so a kill or a full disk never
    // keeps the picture without its level-bar entry (or the reverse).
    services::RecordBatch records;
    if (snapshot.dataUser) records.Add(KeyES3Manager::Emoiji_KeyDataUser, *snapshot.dataUser);
    if (snapshot.dataMergeSuccessfully) {
        records.Add(KeyES3Manager::Emoiji_KeyDataMergeSuccessfully, *snapshot.dataMergeSuccessfully);
    }
    bool ok = records.Save(store);
    if (snapshot.dataUnLock) ok = store.SaveIntList(KeyES3Manager::KeyDataUnLock, *snapshot.dataUnLock) && ok;
    if (!ok) engine::Log::Error("Emoji progress: a record could not be saved");
    return ok;
}

}  // namespace Emoji
