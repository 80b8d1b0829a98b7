// Records loaded with their pictures left in the save store, read back one at a time, and saved
// again as references.
#include "platform/engine/log.h"
#include "platform/services/content_digest.h"
#include "platform/services/save_store_records.h"
#include "platform/services/sqlite_save_store.h"
#include "platform/services/stored_binary.h"
#include "tests/services/test_record.h"
#include "tests/services/raw_db.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using services::BlobReference;
using services::SqliteSaveStore;
using services::StoredBinary;
using test_records::FakePicture;
using test_support::RawDb;
using test_support::TempDir;

// Two uppercase digits per byte, high half first: 0x3A becomes "3A". The result goes inside
// SQLite's x'...' literals to pick a blob row by its hash.
std::string Hex(const services::ContentDigest& digest) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// Two pictures, one of them used twice, plus text that must come back untouched.
Json Album(const std::vector<std::uint8_t>& first, const std::vector<std::uint8_t>& second) {
    // ordered_json keeps its keys in insertion order and takes that order into account when
    // comparing, so a restored album has to match in key order as well.
    Json album;
    album["made"]["a"]["ByteIcon"] = Json::binary(first);
    album["made"]["a"]["n"] = 1;
    album["made"]["b"]["ByteIcon"] = Json::binary(second);
    album["level"] = Json::array({Json::binary(first)});
    album["name"] = "mine";
    return album;
}

// The reference points into the JSON value and lives no longer than it does. Seen as a plain
// vector, the bytes compare without their subtype.
const std::vector<std::uint8_t>& Bytes(const Json& binary) {
    return binary.get_binary();
}

// hex() turns the stored value into text, so two snapshots of the row can be compared byte for
// byte.
const std::string kRecordRow = "SELECT hex(value) FROM entries WHERE key = 'album'";
const std::string kBlobRows = "SELECT hex(hash), length(bytes) FROM blobs ORDER BY hash";
const std::string kRefRows = "SELECT key, hex(hash) FROM blob_refs ORDER BY key, hash";

// Takes a snapshot of the rows written from real bytes, loads the record with references in place
// of the pictures, saves it again, and requires the same rows. A store that wrote references
// differently from bytes would fail here even if its own loader could read both.
TEST(SaveStoreReferences, ARecordLoadedByReferenceSavesBackExactlyWhatWasStored) {
    TempDir dir("refs");
    const auto file = dir / "save.db";
    const std::vector<std::uint8_t> first = FakePicture(1, 5000), second = FakePicture(2, 70);
    SqliteSaveStore store(file);
    ASSERT_TRUE(store.SaveJson("album", Album(first, second)));
    RawDb raw(file);
    const auto record_before = raw.Rows(kRecordRow), blobs_before = raw.Rows(kBlobRows),
               refs_before = raw.Rows(kRefRows);
    // Three uses, two rows: identical bytes share one blob.
    ASSERT_EQ(blobs_before.size(), 2u);

    Json loaded;
    ASSERT_TRUE(store.LoadJsonByReference("album", loaded));
    EXPECT_EQ(loaded["name"], "mine");
    EXPECT_EQ(loaded["made"]["a"]["n"], 1);
    const auto a = services::ReferenceInJson(loaded["made"]["a"]["ByteIcon"]);
    const auto b = services::ReferenceInJson(loaded["made"]["b"]["ByteIcon"]);
    const auto again = services::ReferenceInJson(loaded["level"][0]);
    ASSERT_TRUE(a && b && again);
    EXPECT_EQ(*a, (BlobReference{services::Sha256(first), first.size()}));
    EXPECT_EQ(*b, (BlobReference{services::Sha256(second), second.size()}));
    EXPECT_EQ(*again, *a);

    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(store.ReadBinary(*a, bytes));
    EXPECT_EQ(bytes, first);
    // The same vector now goes from 5000 bytes to 70, so ReadBinary must replace the old contents,
    // not write over the front of them.
    ASSERT_TRUE(store.ReadBinary(*b, bytes));
    EXPECT_EQ(bytes, second);

    // Saved back as references, the rows are the very ones the bytes made, so a reader that restores
    // the pictures (as every earlier version of the game does) gets the album it wrote.
    ASSERT_TRUE(store.SaveJson("album", loaded));
    EXPECT_EQ(raw.Rows(kRecordRow), record_before);
    EXPECT_EQ(raw.Rows(kBlobRows), blobs_before);
    EXPECT_EQ(raw.Rows(kRefRows), refs_before);
    Json restored;
    ASSERT_TRUE(store.LoadJson("album", restored));
    EXPECT_EQ(restored, Album(first, second));

    // A new picture beside the references is stored as usual.
    const std::vector<std::uint8_t> third = FakePicture(3, 900);
    loaded["made"]["c"]["ByteIcon"] = Json::binary(third);
    ASSERT_TRUE(store.SaveJson("album", loaded));
    EXPECT_EQ(raw.Rows(kBlobRows).size(), 3u);
    ASSERT_TRUE(store.LoadJson("album", restored));
    EXPECT_EQ(Bytes(restored["made"]["c"]["ByteIcon"]), third);
    EXPECT_EQ(Bytes(restored["made"]["a"]["ByteIcon"]), first);
}

TEST(SaveStoreReferences, AReferenceTakenOverByAnotherKeyKeepsItsPicture) {
    TempDir dir("refs");
    const auto file = dir / "save.db";
    const std::vector<std::uint8_t> picture = FakePicture(7, 3000);
    SqliteSaveStore store(file);
    ASSERT_TRUE(store.SaveJson("from", Json{{"p", Json::binary(picture)}}));
    Json moved;
    // The loaded record holds a reference without the bytes, so the save below can succeed only if
    // the store still has the blob.
    ASSERT_TRUE(store.LoadJsonByReference("from", moved));

    // In one save the first key lets the picture go before the second takes it: it must survive.
    SqliteSaveStore::JsonRecords records;
    records.emplace_back("from", Json{{"p", nullptr}});
    records.emplace_back("to", moved);
    // Both records go in one call. Saved separately, the first would drop the last claim on the
    // picture, and the second would refer to a blob that was gone.
    ASSERT_TRUE(store.SaveJsonTogether(std::move(records)));
    RawDb raw(file);
    EXPECT_EQ(raw.Rows("SELECT key FROM blob_refs"), std::vector<std::string>{"to"});
    Json restored;
    ASSERT_TRUE(store.LoadJson("to", restored));
    EXPECT_EQ(Bytes(restored["p"]), picture);

    // The claim is a real one: when the second key lets it go, the picture goes.
    ASSERT_TRUE(store.SaveBool("to", true));
    EXPECT_TRUE(raw.Rows("SELECT id FROM blobs").empty());
}

// Covers the two loaders' different strictness: LoadJson restores the bytes and so fails as a
// whole when one picture is gone, while LoadJsonByReference returns the record and leaves the
// failure to the read of that picture.
TEST(SaveStoreReferences, AMissingOrDamagedPictureFailsOnlyItsOwnRead) {
    TempDir dir("refs");
    const auto file = dir / "save.db";
    const std::vector<std::uint8_t> lost = FakePicture(1, 400), damaged = FakePicture(2, 500),
                                    sound = FakePicture(3, 600);
    SqliteSaveStore store(file);
    Json album;
    album["lost"] = Json::binary(lost);
    album["damaged"] = Json::binary(damaged);
    album["sound"] = Json::binary(sound);
    ASSERT_TRUE(store.SaveJson("album", album));
    RawDb raw(file);
    // Done on a second connection, so the record keeps its reference while the row it names is
    // gone.
    raw.Exec("DELETE FROM blobs WHERE hash = x'" + Hex(services::Sha256(lost)) + "'");

    engine::LogCapture log;
    Json whole;
    EXPECT_FALSE(store.LoadJson("album", whole)) << "the reader that restores every picture refuses it";
    Json loaded;
    ASSERT_TRUE(store.LoadJsonByReference("album", loaded)) << "the rest of the record is still there";
    // The count is 1 because the second picture is still whole at this point.
    EXPECT_TRUE(log.ContainsError("1 picture(s) of album are missing"));
    // Damaged after loading: shorter than the length the reference was given.
    raw.Exec("UPDATE blobs SET bytes = substr(bytes, 1, 10) WHERE hash = x'" + Hex(services::Sha256(damaged)) + "'");

    struct Case {
        const char* field;
        bool readable;
        const char* error;
    };
    // One log capture spans the loop, so the two failures need distinct messages to be told apart.
    // The lost picture still has a reference, because loading keeps it even when the blob is
    // missing.
    for (const Case& c : {Case{"lost", false, "cannot read a picture: a picture is missing"},
                          Case{"damaged", false, "cannot read a picture: a picture is damaged"},
                          Case{"sound", true, ""}}) {
        const auto reference = services::ReferenceInJson(loaded[c.field]);
        ASSERT_TRUE(reference) << c.field;
        const StoredBinary value(*reference);
        // Read returns null on failure. The damaged row is still found under its hash, but its 10
        // bytes no longer match the 500 in the reference.
        const StoredBinary::Bytes bytes = value.Read(&store);
        EXPECT_EQ(bytes != nullptr, c.readable) << c.field;
        if (!c.readable) {
            EXPECT_TRUE(log.ContainsError(c.error)) << c.field;
        }
    }
    EXPECT_EQ(*StoredBinary(*services::ReferenceInJson(loaded["sound"])).Read(&store), sound);
    EXPECT_EQ(StoredBinary(*services::ReferenceInJson(loaded["sound"])).Read(nullptr), nullptr)
        << "a stored picture with no store to read it from";

    // Saving the record again keeps what is left and its place for the lost one.
    ASSERT_TRUE(store.SaveJson("album", loaded));
    Json again;
    ASSERT_TRUE(store.LoadJsonByReference("album", again));
    // The lost picture's reference survives the save unchanged, so the record still says which
    // picture belonged there.
    EXPECT_EQ(again["lost"], loaded["lost"]);
    EXPECT_EQ(again["sound"], loaded["sound"]);
}

TEST(StoredBinary, EqualityComparesTheBytesWhereverTheyAre) {
    // Both pictures are 64 bytes long, so length alone cannot tell them apart. No store is passed
    // to the comparison, so bytes and a reference must be matched through the digest and length.
    const std::vector<std::uint8_t> picture = FakePicture(5, 64), other = FakePicture(6, 64);
    const BlobReference stored{services::Sha256(picture), picture.size()};
    const BlobReference stored_other{services::Sha256(other), other.size()};
    struct Case {
        StoredBinary a, b;
        bool equal;
        const char* what;
    };
    const std::vector<Case> cases = {
        {StoredBinary(picture), StoredBinary(picture), true, "equal bytes held"},
        {StoredBinary(picture), StoredBinary(other), false, "different bytes held"},
        {StoredBinary(stored), StoredBinary(stored), true, "the same reference"},
        {StoredBinary(stored), StoredBinary(stored_other), false, "different references"},
        {StoredBinary(picture), StoredBinary(stored), true, "bytes and the reference to them"},
        {StoredBinary(stored), StoredBinary(other), false, "a reference and other bytes"},
        {StoredBinary(), StoredBinary(std::vector<std::uint8_t>{}), true, "nothing and no bytes"},
        {StoredBinary(), StoredBinary(picture), false, "nothing and bytes"},
    };
    // Run in both orders because the operands may hold different forms, and equality has to be
    // symmetric.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.b == c.a, c.equal) << c.what << " (the other way)";
    }
}

// Conversion to JSON has two forms: held bytes become a plain binary value, and a reference
// becomes a binary value carrying a subtype. The subtype is what the reverse conversion goes by.
TEST(StoredBinary, JsonKeepsBytesAsBytesAndReferencesAsReferences) {
    const std::vector<std::uint8_t> picture = FakePicture(9, 40);
    const BlobReference reference{services::Sha256(picture), picture.size()};

    const Json held = StoredBinary(picture);
    ASSERT_TRUE(held.is_binary());
    EXPECT_FALSE(held.get_binary().has_subtype()) << "bytes go to the store as a plain binary value";
    EXPECT_EQ(Bytes(held), picture);
    EXPECT_EQ(held.get<StoredBinary>(), StoredBinary(picture));
    EXPECT_EQ(held.get<StoredBinary>().Reference(), nullptr);

    const Json referred = StoredBinary(reference);
    const StoredBinary back = referred.get<StoredBinary>();
    ASSERT_NE(back.Reference(), nullptr);
    EXPECT_EQ(*back.Reference(), reference);
    EXPECT_EQ(back.Size(), picture.size());

    // 40 bytes without the tag are bytes, whatever they look like.
    Json untagged = referred;
    // The content is unchanged and just the tag goes, which isolates the tag as the deciding
    // factor.
    untagged.get_binary().clear_subtype();
    EXPECT_EQ(untagged.get<StoredBinary>().Reference(), nullptr);
    // A text value is neither form, and the conversion reports it by throwing.
    EXPECT_THROW(Json("text").get<StoredBinary>(), Json::exception);
}

}  // namespace
