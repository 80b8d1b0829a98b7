// The Emoji progress writer against the real store: after the stored record, a save writes only the
// emojis made since, and the record is whole again every so often and when the writer stops.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "emoji/DataUser.h"
#include "emoji/ElementDataMergeSuccessfully.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/PrefabDatas.h"
#include "emoji/ProgressWriter.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"
#include "shell/KeyES3Manager.h"
#include "tests/emoji/emoji_game.h"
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
        writer.Save({made, level, std::nullopt, std::nullopt});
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

// As the game saves: the frame puts only the emojis made since its last save into the snapshot. A
// save the disk refuses keeps its emojis for the next one.
TEST(ProgressWriter, TheFrameHandsOverOnlyTheNewEmojisAndARefusedSaveKeepsThem) {
    WriterRun run;
    for (int i = 0; i < 3; ++i) run.MakeOne();
    ASSERT_TRUE(services::SaveRecord(run.store, KeyES3Manager::Emoiji_KeyDataUser, run.made));
    Emoji::ProgressWriter writer(run.store);
    writer.StoredAlready(run.made);
    auto save = [&] {
        Emoji::ProgressSnapshot snapshot;
        writer.PutMade(run.made, snapshot);
        EXPECT_FALSE(snapshot.dataUser) << "the frame copied the whole record";
        EXPECT_TRUE(snapshot.dataUserAdded);
        snapshot.dataMergeSuccessfully = run.level;
        writer.Save(std::move(snapshot));
        writer.Flush();
    };
    run.MakeOne();
    {
        Emoji::ProgressSnapshot snapshot;
        writer.PutMade(run.made, snapshot);
        ASSERT_TRUE(snapshot.dataUserAdded);
        ASSERT_EQ(snapshot.dataUserAdded->AllElementMerge.Size(), 1u);
        EXPECT_EQ(snapshot.dataUserAdded->AllElementMerge.begin()->second,
                  std::prev(run.made.AllElementMerge.end())->second);
        writer.Save(std::move(snapshot));
        writer.Flush();
    }
    EXPECT_EQ(run.Stored(), run.made);

    run.raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON record_parts BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const Emoji::DataUser before = run.made;
    run.MakeOne();
    save();
    EXPECT_EQ(run.Stored(), before);
    run.raw.Exec("DROP TRIGGER refuse");
    run.MakeOne();
    save();
    EXPECT_EQ(run.Stored(), run.made) << "the emoji of the refused save was not written with the next";
    EXPECT_EQ(run.Parts(), 2);
}

TEST(ProgressWriter, TheRecordIsWrittenWholeAgainEverySoOftenAndWhenTheWriterStops) {
    WriterRun run;
    run.MakeOne();
    ASSERT_TRUE(services::SaveRecord(run.store, KeyES3Manager::Emoiji_KeyDataUser, run.made));
    {
        Emoji::ProgressWriter writer(run.store);
        writer.StoredAlready(run.made);
        for (int i = 1; i < Emoji::ProgressWriter::kFoldEvery; ++i) {
            run.MakeOne();
            run.Save(writer);
        }
        EXPECT_EQ(run.Parts(), Emoji::ProgressWriter::kFoldEvery - 1);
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

// The game itself: a returning player's new emoji goes down beside the record loaded at the start.
TEST(ProgressWriter, AReturningPlayersNewEmojiIsAddedBesideTheStoredRecord) {
    test_support::TempDir dir("writer-game");
    const std::string before_key = "storedearlier";
    emoji_test::EmojiGameOptions options;
    options.data_dir = dir.path();
    options.before_start = [&](services::SaveStore& store) {
        Emoji::DataUser made;
        auto record = std::make_shared<Emoji::EmojiMergeData>();
        record->ByteIcon = services::StoredBinary(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 1});
        record->recipes = Emoji::Recipe(TypeEmoji::u1f600, TypeEmoji::u1f410);
        made.AllElementMerge.Insert(before_key, record);
        ASSERT_TRUE(services::SaveRecord(store, KeyES3Manager::Emoiji_KeyDataUser, made));
    };
    emoji_test::EmojiGame emoji(options);
    test_support::RawDb raw(dir.path() / "save.db");
    const std::string row_sql =
        "SELECT hex(value) FROM entries WHERE key = '" + std::string(KeyES3Manager::Emoiji_KeyDataUser) + "'";
    const std::string whole = raw.Text(row_sql);
    ASSERT_FALSE(whole.empty());

    const auto [target, dragged] = emoji.NextListedPair();
    ASSERT_TRUE(emoji.MakeEmoji(target, dragged));
    // The save comes half a second of game time after the emoji is made, maybe while it was made.
    const std::string parts_sql = "SELECT count(*) FROM record_parts";
    emoji.RunPaced([&] { return raw.Text(parts_sql) != "bad query" && raw.Text(parts_sql) != "0"; }, 15);
    emoji.Datas().FlushSaves();

    EXPECT_EQ(raw.Text(row_sql), whole) << "the stored record was written again for one emoji";
    EXPECT_EQ(raw.Text(parts_sql), "1") << "the new emoji was not added beside the record";
    services::SqliteSaveStore store(dir.path() / "save.db", /*keeps_backups=*/false);
    const auto made = services::LoadRecord<Emoji::DataUser>(store, KeyES3Manager::Emoiji_KeyDataUser);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->AllElementMerge.Contains(before_key));
    EXPECT_TRUE(made->AllElementMerge.Contains(Emoji::MadeEmojiKey(target, dragged)));
}

}  // namespace
