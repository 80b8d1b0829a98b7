// The Emoji progress writer against the real store: after the stored record, a save writes only the
// emojis made since, and the record is whole again every so often and when the writer stops.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "emoji/DataUser.h"
#include "emoji/ElementDataMergeSuccessfully.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/ProgressWriter.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"
#include "shell/KeyES3Manager.h"
#include "tests/services/raw_db.h"
#include "tests/support/temp_dir.h"

namespace {

using Emoji::TypeEmoji;

// The made-emoji pairs in a fixed order, as many as asked.
std::vector<std::pair<TypeEmoji, TypeEmoji>> Pairs(std::size_t count) {
    std::vector<std::pair<TypeEmoji, TypeEmoji>> pairs;
    for (int i = 0; i < Emoji::kTypeEmojiCount && pairs.size() < count; ++i) {
        for (int j = 0; j < Emoji::kTypeEmojiCount && pairs.size() < count; ++j) {
            const auto a = static_cast<TypeEmoji>(i), b = static_cast<TypeEmoji>(j);
            if (Emoji::IsBaseEmoji(a) && Emoji::IsBaseEmoji(b)) pairs.emplace_back(a, b);
        }
    }
    return pairs;
}

struct WriterRun {
    test_support::TempDir dir{"writer"};
    std::filesystem::path file = dir.path() / "save.db";
    services::SqliteSaveStore store{file};
    test_support::RawDb raw{file};
    Emoji::DataUser made;
    Emoji::ElementDataMergeSuccessfully level;
    std::vector<std::pair<TypeEmoji, TypeEmoji>> pairs = Pairs(Emoji::ProgressWriter::kFoldEvery + 8);
    std::size_t next = 0;

    void MakeOne() {
        const auto [a, b] = pairs.at(next);
        const auto n = static_cast<std::uint8_t>(next++);
        Emoji::AddDataEmojiMerge(made, level, {0x89, 'P', 'N', 'G', n, static_cast<std::uint8_t>(n * 7)}, a, b);
    }
    void Save(Emoji::ProgressWriter& writer) {
        writer.Save({made, level, std::nullopt});
        writer.Flush();
    }
    std::string RecordRow() {
        return raw.Text("SELECT hex(value) FROM entries WHERE key = '" + std::string(KeyES3Manager::Emoiji_KeyDataUser) + "'");
    }
    long long Parts() {
        const std::string count = raw.Text("SELECT count(*) FROM record_parts");
        return count == "bad query" ? 0 : std::stoll(count);  // no table: nothing was ever added
    }
    std::optional<Emoji::DataUser> Stored() {
        return services::LoadRecord<Emoji::DataUser>(store, KeyES3Manager::Emoiji_KeyDataUser);
    }
};

TEST(ProgressWriter, AfterTheStoredRecordASaveWritesOnlyTheEmojisMadeSince) {
    WriterRun run;
    for (int i = 0; i < 3; ++i) run.MakeOne();
    {
        // Nothing known of the store: the first save writes the record whole.
        Emoji::ProgressWriter writer(run.store);
        run.Save(writer);
    }
    EXPECT_EQ(run.Parts(), 0);
    const std::string whole = run.RecordRow();
    ASSERT_FALSE(whole.empty());

    // The next run, as the game starts: the record loaded with its pictures left in the store.
    run.made = services::LoadRecordByReference(run.store, KeyES3Manager::Emoiji_KeyDataUser, Emoji::DataUser{});
    Emoji::ProgressWriter writer(run.store);
    writer.StoredAlready(run.made);
    run.MakeOne();
    run.Save(writer);
    EXPECT_EQ(run.RecordRow(), whole) << "the stored record was written again for one emoji";
    EXPECT_EQ(run.Parts(), 1);
    EXPECT_EQ(run.Stored(), run.made);
    const auto level = services::LoadRecord<Emoji::ElementDataMergeSuccessfully>(
        run.store, KeyES3Manager::Emoiji_KeyDataMergeSuccessfully);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Datas.size(), 4u) << "the level record goes down with the addition";

    // Nothing new: nothing is added.
    run.Save(writer);
    EXPECT_EQ(run.Parts(), 1);

    // A record that is not the stored one grown (rebuilt: the same emojis, other records) is
    // written whole, which ends the additions.
    Emoji::DataUser rebuilt;
    for (const auto& [key, record] : run.made.AllElementMerge)
        rebuilt.AllElementMerge.Insert(key, std::make_shared<Emoji::EmojiMergeData>(*record));
    run.made = std::move(rebuilt);
    run.MakeOne();
    run.Save(writer);
    EXPECT_EQ(run.Parts(), 0);
    EXPECT_NE(run.RecordRow(), whole);
    EXPECT_EQ(run.Stored(), run.made);
}

TEST(ProgressWriter, TheRecordIsWrittenWholeAgainEverySoOftenAndWhenTheWriterStops) {
    WriterRun run;
    run.MakeOne();
    ASSERT_TRUE(services::SaveRecord(run.store, KeyES3Manager::Emoiji_KeyDataUser, run.made));
    {
        Emoji::ProgressWriter writer(run.store);
        writer.StoredAlready(run.made);
        for (int i = 0; i < Emoji::ProgressWriter::kFoldEvery; ++i) {
            run.MakeOne();
            run.Save(writer);
        }
        EXPECT_EQ(run.Parts(), Emoji::ProgressWriter::kFoldEvery);
        EXPECT_EQ(run.Stored(), run.made);
        run.MakeOne();
        run.Save(writer);
        EXPECT_EQ(run.Parts(), 0) << "the additions were not folded into the record";
        EXPECT_EQ(run.Stored(), run.made);
        run.MakeOne();
        run.Save(writer);
        EXPECT_EQ(run.Parts(), 1);
    }
    EXPECT_EQ(run.Parts(), 0) << "a writer that stops leaves the record whole";
    // What a game that reads the record row alone finds: every emoji.
    run.raw.Exec("DROP TABLE record_parts");
    services::SqliteSaveStore reopened(run.file, /*keeps_backups=*/false);
    EXPECT_EQ(services::LoadRecord<Emoji::DataUser>(reopened, KeyES3Manager::Emoiji_KeyDataUser), run.made);
}

}  // namespace
