/*
 * Runs the picture server and the parts under it: emoji name forms, the pair list, picture mixing,
 * the HTTP routes and the gate that reads requests off the socket. The name and pair tests call
 * their functions directly, while the fixture-based ones start a real server on a loopback port
 * and talk to it over HTTP. Two kinds of client are used: httplib for ordinary requests, and raw
 * sockets where the exact bytes, their timing or the closing of the connection matter. Servers
 * started within one test share a temporary folder, which by default also receives the collected
 * events. The expected counts and listed pairs come from the JSON fixture, so a change there must
 * be matched here.
 */
#include "platform/engine/log.h"
#include "platform/services/png_codec.h"
#include "server/emoji_names.h"
#include "content/content_dir.h"
#include "server/mix_checks.h"
#include "server/mix_composer.h"
#include "server/gated_http_server.h"
#include "server/pair_data.h"
#include "server/vector_art.h"
#include "server/picture_server.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using services::CodePoints;
using services::Image;
using services::PairData;
using services::PictureServer;
using services::PictureServerOptions;
using test_support::TempDir;

// The pair list used unless a test names another. It is malformed in places on purpose, and
// several tests depend on its exact contents: five usable pairs and four skipped parts.
const std::filesystem::path kFixture =
    std::filesystem::path(MIXMERGE_SOURCE_DIR) / "tests/server/pair_data_fixture.json";

// Returns the bytes unchanged, because binary mode prevents newline translation. A file that
// cannot be opened gives an empty string, and tests that expect nothing to have been collected
// rely on that.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Views the string's bytes as unsigned without copying them. The result is empty when the bytes do
// not decode as a PNG.
std::optional<Image> Decode(const std::string& bytes) {
    return services::DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

TEST(EmojiNames, FormsConvertBothWays) {
    // One emoji made of two code points: the base character and the variation selector U+FE0F. The
    // selector has to survive each conversion, since it is part of the name.
    const CodePoints beach = {0x1f3d6, 0xfe0f};
    EXPECT_EQ(services::ParseCodePointForm("1f3d6-fe0f"), beach);
    EXPECT_EQ(services::ParseAddressForm("u1f3d6-ufe0f"), beach);
    EXPECT_EQ(services::ToCodePointForm(beach), "1f3d6-fe0f");
    EXPECT_EQ(services::ToAddressForm(beach), "u1f3d6-ufe0f");
    EXPECT_EQ(services::ToAddressForm({0x2764, 0xfe0f, 0x200d, 0x1fa79}), "u2764-ufe0f-u200d-u1fa79");
    EXPECT_EQ(services::PictureFileName({0x1f600}, beach), "u1f600_u1f3d6-ufe0f.png");
}

TEST(EmojiNames, OnlyWellFormedPictureNamesParse) {
    // Each name is paired with whether it should parse. The refused ones each break one rule:
    // u110000 lies just past the last Unicode code point 10FFFF, ud800 is a surrogate, "u_u" has
    // no digits, and upper case is rejected in both the digits and the extension. The path cases
    // show that the whole string must match, not just a part of it.
    const std::pair<const char*, bool> cases[] = {
        {"u1f600_u1f3d6-ufe0f.png", true},
        {"u2764-ufe0f-u200d-u1fa79_u1f62e-u200d-u1f4a8.png", true},
        {"u1f600_u1f600.png", true},
        {"u1f600.png", false},
        {"u1f600_u1f600_u1f600.png", false},
        {"U1F600_u1f600.png", false},
        {"u1f600_u1f600.PNG", false},
        {"u1f600_u1f600", false},
        {"u110000_u1f600.png", false},
        {"ud800_u1f600.png", false},
        {"u_u.png", false},
        {"u1f600_u1f600-.png", false},
        {"../u1f600_u1f600.png", false},
        {"u1f600_u1f600.png/../x", false},
        {"_.png", false},
    };
    for (const auto& [name, valid] : cases) {
        EXPECT_EQ(services::ParsePictureFileName(name).has_value(), valid) << name;
    }
}

TEST(PairDataFile, ReadsListedPairsInTheirOrderAndSkipsMalformedParts) {
    engine::LogCapture log;
    const PairData data = PairData::Load(kFixture);
    ASSERT_TRUE(data.Loaded());
    EXPECT_EQ(data.Size(), 5u);
    // Parts that cannot be read are counted rather than failing the load, so the five good pairs
    // stay usable beside the four skipped ones.
    EXPECT_EQ(data.Skipped(), 4);
    EXPECT_TRUE(data.Has({0x1f600}, {0x1f3d6, 0xfe0f}));
    EXPECT_FALSE(data.Has({0x1f3d6, 0xfe0f}, {0x1f600})) << "a picture is named in the entry's order only";
    EXPECT_TRUE(data.Has({0x1f410}, {0x1f600}));
    EXPECT_TRUE(data.Has({0x2764, 0xfe0f, 0x200d, 0x1fa79}, {0x1f62e, 0x200d, 0x1f4a8}));
    EXPECT_TRUE(log.ContainsError("skipping a malformed entry under \"1f410\""));
    EXPECT_TRUE(log.ContainsError("skipping property \"1f414\""));

    // An entry nested as deep as a hostile file can make it is refused with the document.
    const std::string deep = "{\"1f600\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}";
    // Each input must leave the data unloaded and empty: a wrong top-level type, a truncated
    // object, no text at all, a bare null, and the deep nesting. The truncated case begins with a
    // valid key, so it also shows that nothing read before the error is kept.
    for (const std::string& broken : {std::string("[1,2]"), std::string("{\"1f600\": ["), std::string(),
                                     std::string("null"), deep}) {
        const PairData none = PairData::Parse(broken);
        EXPECT_FALSE(none.Loaded()) << broken;
        EXPECT_EQ(none.Size(), 0u) << broken;
    }
    EXPECT_TRUE(log.ContainsError("the document is not a JSON object"));
    EXPECT_TRUE(log.ContainsError("nested deeper than"));
}

// Gives each test its own temporary folder and helpers to start servers and query them. Servers
// are locals of the test body, so they are destroyed before the folder they write to.
class ServerTest : public ::testing::Test {
  protected:
    // Takes the options by value and fills in only the file paths left empty, so a test can reuse
    // and alter its own copy for a second server. The port is always replaced by 0, which lets the
    // system pick a free one; callers must ask Port() for the real number. A failed start is
    // recorded as a test failure, but the server is still returned, because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    std::unique_ptr<PictureServer> StartServer(PictureServerOptions options = {}) {
        options.port = 0;
        if (options.pairs_file.empty()) options.pairs_file = kFixture;
        if (options.collect_file.empty()) options.collect_file = dir_.path() / "collected.jsonl";
        auto server = std::make_unique<PictureServer>(options);
        EXPECT_TRUE(server->Start());
        return server;
    }

    // Opens a new client for each call, so no connection is shared between requests. The result
    // tests false when no response arrived at all, which is different from an error status.
    httplib::Result Get(const PictureServer& server, const std::string& path) {
        httplib::Client client("127.0.0.1", server.Port());
        return client.Get(path.c_str());
    }

    // Returns an empty Image when the request or the decoding fails, so a caller must check the
    // dimensions before relying on the pixels. The failed status is already recorded here under
    // the picture's name.
    Image GetPicture(const PictureServer& server, const std::string& name) {
        auto result = Get(server, "/" + name);
        EXPECT_TRUE(result && result->status == 200) << name;
        if (!result || result->status != 200) return {};
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
        return Decode(result->body).value_or(Image{});
    }

    engine::LogCapture quiet_;  // the fixture's deliberately malformed entries log errors
    // Holds the collected events and whatever configuration files or rendered pictures a test
    // writes. It is new for each test, so leftovers of one cannot satisfy another.
    TempDir dir_{"server"};
};

// The served picture is the composer's mix drawn at the popup's size, and it passes the mix checks
// there against both emojis drawn alone.
TEST_F(ServerTest, ListedPairGivesAPictureThatMixesBothEmojis) {
    auto server = StartServer();
    // Loads the drawings separately from the server, so that the expected pictures are composed
    // here and not taken from the answer under test.
    const services::VectorArt art = services::VectorArt::Load(content::ContentPath("emoji/vectors.json"));
    services::MixComposer composer(art);
    const std::pair<CodePoints, CodePoints> pairs[] = {
        {{0x1f600}, {0x1f3d6, 0xfe0f}},  // a face holding the beach
        {{0x1f410}, {0x1f600}},          // a face dressed as the goat
        {{0x1f600}, {0x1f600}},          // a face with itself
    };
    for (const auto& [left, right] : pairs) {
        const std::string name = services::PictureFileName(left, right);
        const Image mixed = GetPicture(*server, name);
        ASSERT_EQ(mixed.width, 533) << name;
        ASSERT_EQ(mixed.height, 533) << name;
        // Compares the pixels exactly, so it also shows that encoding to PNG and decoding again
        // loses nothing.
        EXPECT_EQ(mixed, composer.DrawMix(left, right, 533).value()) << name;
        // The order matters: the mix, the left and right emojis alone, then the mixes drawn with
        // Leave::Left and Leave::Right. All are drawn at 533, the size of the served picture, so
        // that they can be compared with it.
        const services::MixPictures pictures{mixed, composer.DrawBase(left, 533).value(),
                                             composer.DrawBase(right, 533).value(),
                                             composer.DrawMix(left, right, 533, services::Leave::Left).value(),
                                             composer.DrawMix(left, right, 533, services::Leave::Right).value()};
        const auto faults = services::CheckMix(pictures);
        EXPECT_TRUE(faults.empty()) << name << ": " << (faults.empty() ? "" : faults.front());
        // Not a blank square: a good part of it is opaque.
        long opaque = 0;
        // Starts at 3 and steps by 4 to visit only the alpha byte of each RGBA pixel. The picture
        // has 533 * 533 = 284089 pixels, so more than 71022 of them must have an alpha above 200.
        for (std::size_t i = 3; i < mixed.rgba.size(); i += 4) opaque += mixed.rgba[i] > 200;
        EXPECT_GT(opaque, 533L * 533L / 4) << name;
    }
}

TEST_F(ServerTest, SamePictureEveryTimeAndForSequencesOfSeveralCodePoints) {
    auto server = StartServer();
    const auto first = Get(*server, "/u2764-ufe0f-u200d-u1fa79_u1f62e-u200d-u1f4a8.png");
    ASSERT_TRUE(first && first->status == 200);
    auto other = StartServer();  // a fresh server renders anew
    const auto again = Get(*other, "/u2764-ufe0f-u200d-u1fa79_u1f62e-u200d-u1f4a8.png");
    ASSERT_TRUE(again && again->status == 200);
    // Compares the encoded bytes and not just the pixels, so the PNG encoding has to be repeatable
    // too. The next line asks the first server again, which must give the same bytes whether it
    // draws or remembers the picture.
    EXPECT_EQ(first->body, again->body);
    EXPECT_EQ(Get(*server, "/u2764-ufe0f-u200d-u1fa79_u1f62e-u200d-u1f4a8.png")->body, first->body);
}

TEST_F(ServerTest, UnknownNamesAndUnlistedPairsAre404) {
    engine::LogCapture log;
    auto server = StartServer();
    // The first path is a listed pair in reverse order and the second is well formed but not
    // listed. The others do not name a picture directly under the root. All get the same 404, so
    // an unlisted pair looks no different from a bad name.
    for (const char* path :
         {"/u1f3d6-ufe0f_u1f600.png", "/u1f414_u1f414.png", "/u1f600.png", "/nothing",
          "/u1f600_u1f600.png.bak", "/../u1f600_u1f600.png", "/pictures/u1f600_u1f600.png", "/"}) {
        const auto result = Get(*server, path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
    }
}

TEST_F(ServerTest, WithoutACacheEveryRequestIsRenderedAnew) {
    PictureServerOptions options;
    // Zero is the edge case for the cache size. What is checked is that both requests succeed and
    // return equal bytes, so a server that can store nothing must still answer.
    options.cache_entries = 0;
    auto server = StartServer(options);
    const auto first = Get(*server, "/u1f600_u1f600.png");
    const auto again = Get(*server, "/u1f600_u1f600.png");
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(again->status, 200);
    EXPECT_EQ(first->body, again->body);
}

TEST_F(ServerTest, PicturesLiveUnderTheConfiguredRoot) {
    PictureServerOptions options;
    options.root = "/pictures";
    auto server = StartServer(options);
    // The root is configured without a trailing slash, but the URL ends with one, so a picture
    // name can be appended to it directly.
    EXPECT_EQ(server->RootUrl(), "http://127.0.0.1:" + std::to_string(server->Port()) + "/pictures/");
    EXPECT_EQ(Get(*server, "/pictures/u1f600_u1f600.png")->status, 200);
    EXPECT_EQ(Get(*server, "/u1f600_u1f600.png")->status, 404);
}

TEST_F(ServerTest, ServesTheRemoteConfiguration) {
    auto server = StartServer();
    const auto result = Get(*server, "/config");
    ASSERT_TRUE(result && result->status == 200);
    const auto document = nlohmann::json::parse(result->body);
    EXPECT_EQ(document.at("level_show_rate"), 2);
    EXPECT_EQ(document.at("ads_inters_loop"), 30);
    EXPECT_EQ(document.at("offline_play_on_off"), true);
    // Pins the number of built-in settings, so adding or removing one makes this fail until the
    // count is updated.
    EXPECT_EQ(document.size(), 13u);

    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the server reads it. The same holds for the other files written this way.
    std::ofstream(dir_.path() / "config.json") << R"({"level_show_rate": 4, "emoji_mode_on_off": false})";
    PictureServerOptions options;
    options.config_file = dir_.path() / "config.json";
    auto custom = StartServer(options);
    EXPECT_EQ(nlohmann::json::parse(Get(*custom, "/config")->body).at("level_show_rate"), 4);

    engine::LogCapture log;
    std::ofstream(dir_.path() / "broken.json") << "{not json";
    options.config_file = dir_.path() / "broken.json";
    auto fallback = StartServer(options);
    // The value 2 is the built-in one seen above, not the 4 of the custom file, so an unreadable
    // configuration falls back to the defaults while the server still starts.
    EXPECT_EQ(nlohmann::json::parse(Get(*fallback, "/config")->body).at("level_show_rate"), 2);
    EXPECT_TRUE(log.ContainsError("is not a JSON object"));
}

TEST_F(ServerTest, CollectAppendsEachBatchAsOneLine) {
    auto server = StartServer();
    httplib::Client client("127.0.0.1", server->Port());
    const auto first = client.Post("/collect", R"([{"event": "click_mode_emoji"}])", "application/json");
    const auto second = client.Post("/collect", "{\n  \"event\": \"Click_btn_save\"\n}", "application/json");
    const auto bad = client.Post("/collect", "not json", "application/json");
    ASSERT_TRUE(first && second && bad);
    EXPECT_EQ(first->status, 204);
    EXPECT_EQ(second->status, 204);
    EXPECT_EQ(bad->status, 400);
    // The second body was sent over several lines but is stored in compact form, which is what
    // keeps one batch to one line. The rejected body leaves no trace between or after the others.
    EXPECT_EQ(ReadFile(dir_.path() / "collected.jsonl"),
              "[{\"event\":\"click_mode_emoji\"}]\n{\"event\":\"Click_btn_save\"}\n");
}

// Serialising a document recurses once per level, so one request or file nested a hundred
// thousand levels deep would overflow the server's stack.
TEST_F(ServerTest, DeeplyNestedJsonIsRefusedAndTheServerCarriesOn) {
    constexpr std::size_t kDepth = 100000;
    const std::string arrays = std::string(kDepth, '[') + std::string(kDepth, ']');
    std::string objects;
    // Each level adds the five characters {"a": and one closing brace, so the whole body is 600001
    // bytes. That is still small enough to be refused for its depth with a 400 and not for its
    // size with a 413.
    for (std::size_t i = 0; i < kDepth; ++i) objects += "{\"a\":";
    objects += "1" + std::string(kDepth, '}');

    engine::LogCapture log;
    // The outer object is well formed and only the value inside it is too deep, so the refusal
    // must come from the nesting check and not from a syntax error.
    std::ofstream(dir_.path() / "deep.json") << "{\"level_show_rate\": " << arrays << "}";
    PictureServerOptions options;
    options.config_file = dir_.path() / "deep.json";
    auto server = StartServer(options);
    EXPECT_TRUE(log.ContainsError("is not a JSON object (nested deeper than"));

    httplib::Client client("127.0.0.1", server->Port());
    for (const std::string* body : std::initializer_list<const std::string*>{&arrays, &objects}) {
        const auto refused = client.Post("/collect", *body, "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400);
        EXPECT_NE(refused->body.find("nested deeper than"), std::string::npos) << refused->body;
    }
    // Nesting a real batch could use still goes through.
    const std::string fine = std::string(100, '[') + std::string(100, ']');
    const auto kept = client.Post("/collect", fine, "application/json");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->status, 204);
    // The file holds this one line only, so the two refused bodies wrote nothing. The text has no
    // whitespace, which is why the stored form equals what was sent.
    EXPECT_EQ(ReadFile(dir_.path() / "collected.jsonl"), fine + "\n");
    const auto config = Get(*server, "/config");
    ASSERT_TRUE(config);
    EXPECT_EQ(nlohmann::json::parse(config->body).at("level_show_rate"), 2);
}

// Sends `bytes` on a fresh connection and returns everything the server sends until it closes.
std::string RawExchange(int port, const std::string& bytes) {
    const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval patience{30, 0};  // only so a broken server cannot hang the suite
    setsockopt(socket_fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    std::string answer;
    // MSG_NOSIGNAL turns a write to a connection the server has already closed into an error
    // return; without it the SIGPIPE signal would by default end the whole test program.
    if (connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        send(socket_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
        char buffer[4096];
        for (ssize_t got; (got = recv(socket_fd, buffer, sizeof(buffer), 0)) > 0;) answer.append(buffer, got);
    }
    close(socket_fd);
    return answer;
}

// A request the server cannot read gets its answer at once and the connection ends with it:
// nothing after it on that connection can be trusted to start a request.
TEST_F(ServerTest, UnreadableRequestsAreAnsweredAtOnceAndTheConnectionClosed) {
    auto server = StartServer();
    struct Case {
        std::string request;
        const char* status_line;
        const char* says;
    };
    // The second oversized length does not fit in 64 bits, so it must be recognised as too large
    // and not wrap round to a small number or count as malformed. The word "ten" is not a number
    // at all and gets a 400 instead of a 413.
    const Case cases[] = {
        {"GARBAGE\r\n\r\n", "HTTP/1.1 400", "not an HTTP request"},
        {"GET /" + std::string(20000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 414", "too long"},
        // The body is never sent: the answer must not wait for it.
        {"POST /collect HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999\r\n\r\n", "HTTP/1.1 413",
         "too large"},
        {"POST /collect HTTP/1.1\r\nHost: x\r\nContent-Length: 999999999999999999999999\r\n\r\n",
         "HTTP/1.1 413", "too large"},
        {"POST /collect HTTP/1.1\r\nHost: x\r\nContent-Length: ten\r\n\r\n", "HTTP/1.1 400", "not"},
    };
    for (const Case& c : cases) {
        const std::string answer = RawExchange(server->Port(), c.request);
        const std::string shown = c.request.substr(0, 40);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the answer begins with this status line. The other raw-socket checks use the
        // same idiom.
        EXPECT_EQ(answer.rfind(c.status_line, 0), 0u) << shown << " -> " << answer;
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << shown << " -> " << answer;
        EXPECT_NE(answer.find(c.says), std::string::npos) << shown << " -> " << answer;
    }
    // Ordinary refusals keep the connection for the next request.
    const std::string missing = RawExchange(server->Port(), "GET /nothing.png HTTP/1.1\r\nHost: x\r\n"
                                                            "Connection: close\r\n\r\n");
    EXPECT_EQ(missing.rfind("HTTP/1.1 404", 0), 0u) << missing;
    httplib::Client client("127.0.0.1", server->Port());
    client.set_keep_alive(true);
    const auto fine = client.Post("/collect", "[1]", "application/json");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->status, 204);
    // This 400 is about the JSON, not the framing. The request was read to its end, so the start
    // of the next one is known and the connection can stay open.
    const auto refused = client.Post("/collect", "[1", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_NE(refused->get_header_value("Connection"), "close");
}

TEST_F(ServerTest, RenderAllWritesEveryListedPairForAStaticServer) {
    auto server = StartServer();
    const auto folder = dir_.path() / "static";
    // The count equals the number of pairs read from the fixture. The test does not create the
    // folder, so RenderAll has to.
    EXPECT_EQ(server->RenderAll(folder), 5);
    for (const char* name :
         {"u1f600_u1f3d6-ufe0f.png", "u1f600_u1f600.png", "u1f410_u1f600.png",
          "u1f3d6-ufe0f_u1f3d6-ufe0f.png", "u2764-ufe0f-u200d-u1fa79_u1f62e-u200d-u1f4a8.png"}) {
        const std::string bytes = ReadFile(folder / name);
        // A file on disk and a picture from the running server must be the same bytes, so that
        // either can stand in for the other.
        EXPECT_EQ(bytes, *server->Picture(name)) << name;
        const auto image = Decode(bytes);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->width, 533);
    }
    // Counting the folder's entries shows that nothing besides the five pictures was left there,
    // such as a temporary file.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 5);
}

TEST_F(ServerTest, MissingDrawingsAnswer500ForListedPairsAndStill404ForOthers) {
    engine::LogCapture log;
    PictureServerOptions options;
    options.vectors_file = dir_.path() / "no-such-vectors.json";
    auto server = StartServer(options);
    // The server started without its drawings, so their absence shows only when a listed pair is
    // requested. The unlisted pair on the next line still gets a 404, so the pair list decides
    // before the lack of drawings matters.
    EXPECT_EQ(Get(*server, "/u1f600_u1f600.png")->status, 500);
    EXPECT_EQ(Get(*server, "/u1f414_u1f414.png")->status, 404);
    EXPECT_TRUE(log.ContainsError("cannot open"));
}

TEST_F(ServerTest, BusyPortIsReportedNotFatal) {
    auto first = StartServer();
    engine::LogCapture log;
    // Built by hand because StartServer would replace the port with 0 and the clash would never
    // happen. The first server must stay alive until the end, since it is what holds the port.
    PictureServerOptions options;
    options.pairs_file = kFixture;
    options.port = first->Port();
    PictureServer second(options);
    EXPECT_FALSE(second.Start());
    EXPECT_TRUE(log.ContainsError("cannot listen"));
}

}  // namespace

namespace {

// Returns a connected blocking socket which the caller must close, or -1 with nothing left open.
// Unlike RawExchange, it lets a test send a request in pieces and look at the connection in
// between.
int Connect(int port) {
    const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval patience{30, 0};  // only so a broken server cannot hang the suite
    setsockopt(socket_fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    if (connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(socket_fd);
        return -1;
    }
    return socket_fd;
}

// Nothing came and the connection is still open.
bool StillWaiting(int socket_fd) {
    char byte;
    const ssize_t got = recv(socket_fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

// More clients in the middle of a request than the server has workers: a whole request from
// another client is answered while every one of them is still held, and a client that drips past
// the request deadline is answered 408 and dropped, although each byte came well within any
// per-read timeout.
TEST_F(ServerTest, SlowClientsNeitherStopAnswersNorKeepTheirConnectionPastTheDeadline) {
    // A deadline far beyond the time this takes, so every slow client is still held when the
    // normal request is answered, however slowly the machine connects them.
    PictureServerOptions options;
    options.request_deadline = std::chrono::seconds(120);
    auto server = StartServer(options);
    std::vector<int> slow;
    for (int i = 0; i < 200; ++i) {
        const int socket_fd = Connect(server->Port());
        ASSERT_GE(socket_fd, 0) << i;
        // Ends in the middle of a header name, without the blank line that closes the headers, so
        // the server cannot treat the request as complete.
        const std::string start = "GET /config HTTP/1.1\r\nHo";
        ASSERT_EQ(send(socket_fd, start.data(), start.size(), MSG_NOSIGNAL), static_cast<ssize_t>(start.size()));
        slow.push_back(socket_fd);
    }
    const std::string answer = RawExchange(server->Port(), "GET /config HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    int waiting = 0;
    for (const int socket_fd : slow) waiting += StillWaiting(socket_fd) ? 1 : 0;
    // Proves that the 200 above came while the slow clients were still connected. If some had been
    // dropped first, the answer might only show that they had made room.
    EXPECT_EQ(waiting, 200) << "answered only after slow clients were dropped";

    for (const int socket_fd : slow) close(socket_fd);

    // One byte every 50 ms, far inside any read timeout, until a server with a short deadline
    // ends it.
    options.request_deadline = std::chrono::milliseconds(1000);
    auto strict = StartServer(options);
    const int dripping = Connect(strict->Port());
    ASSERT_GE(dripping, 0);
    // This is 442 bytes, which at one every 50 ms would take about 22 seconds, against a deadline
    // of one second. About twenty bytes should get through. The text has no final blank line, so
    // it would not be a complete request even if it were all sent.
    const std::string rest = "GET /config HTTP/1.1\r\nHost: x\r\nX-Padding: " + std::string(400, 'p');
    std::size_t dripped = 0;
    // Stops as soon as an answer arrives or the connection closes. Since the check only peeks, the
    // 408 is still there in full for the read below.
    while (dripped < rest.size() && StillWaiting(dripping)) {
        if (send(dripping, rest.data() + dripped, 1, MSG_NOSIGNAL) != 1) break;
        ++dripped;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_LT(dripped, rest.size()) << "the dripping client was never stopped";
    std::string ended;
    char buffer[1024];
    for (ssize_t got; (got = recv(dripping, buffer, sizeof(buffer), 0)) > 0;) ended.append(buffer, got);
    EXPECT_EQ(ended.rfind("HTTP/1.1 408", 0), 0u) << ended;
    EXPECT_NE(ended.find("Connection: close"), std::string::npos) << ended;
    close(dripping);
}

// What the gate reads for the library: bodies by length or in chunks, a client that waits for
// "100 Continue", two requests in one packet, and a connection kept alive between requests.
TEST_F(ServerTest, RequestsArriveWholeHoweverTheClientFramesThem) {
    auto server = StartServer();
    // The raw bytes to send, the status lines expected in that order, and the exact contents of
    // the collected file afterwards.
    struct Case {
        std::string bytes;
        std::vector<std::string> status_lines;
        std::string collected;
    };
    // In the chunked case the first chunk carries the two bytes "[2" and the second the single
    // byte "]", whose ";ext=1" is to be ignored, so the body becomes "[2]". The refused cases are
    // a chunk size that is not hexadecimal and two different Content-Length values, which leave
    // the end of the body undefined.
    const Case cases[] = {
        {"POST /collect HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nConnection: close\r\n\r\n[1]", {"HTTP/1.1 204"},
         "[1]\n"},
        {"POST /collect HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
         "2\r\n[2\r\n1;ext=1\r\n]\r\n0\r\n\r\n",
         {"HTTP/1.1 204"}, "[2]\n"},
        {"GET /nothing.png HTTP/1.1\r\nHost: x\r\n\r\nGET /config HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
         {"HTTP/1.1 404", "HTTP/1.1 200"}, ""},
        {"POST /collect HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\nzz\r\n",
         {"HTTP/1.1 400"}, ""},
        {"POST /collect HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n[1]", {"HTTP/1.1 400"}, ""},
    };
    for (const Case& c : cases) {
        // Gives each case an empty start. It relies on the server opening the file again for every
        // batch, because a handle kept open would go on writing to the removed file.
        std::filesystem::remove(dir_.path() / "collected.jsonl");
        const std::string answer = RawExchange(server->Port(), c.bytes);
        std::size_t at = 0;
        for (const std::string& status : c.status_lines) {
            at = answer.find(status, at);
            EXPECT_NE(at, std::string::npos) << c.bytes.substr(0, 60) << " -> " << answer;
            if (at == std::string::npos) break;
            // Moves past the match so that the next search cannot find the same text again. Two
            // answers on one connection must therefore appear in the order of their requests.
            ++at;
        }
        EXPECT_EQ(ReadFile(dir_.path() / "collected.jsonl"), c.collected) << c.bytes.substr(0, 60);
    }

    // A client that waits for the go-ahead before sending its body.
    const int socket_fd = Connect(server->Port());
    ASSERT_GE(socket_fd, 0);
    const std::string head = "POST /collect HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nExpect: 100-continue\r\n\r\n";
    ASSERT_EQ(send(socket_fd, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    char buffer[4096];
    const ssize_t got = recv(socket_fd, buffer, sizeof(buffer), 0);
    ASSERT_GT(got, 0);
    // No byte of the body has been sent yet, so the interim answer must come from the headers
    // alone, with nothing following it.
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(got)), "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_EQ(send(socket_fd, "[5]", 3, MSG_NOSIGNAL), 3);
    std::string answer;
    // Reads only up to the blank line. A 204 has no body and the connection stays open, so waiting
    // for it to close would last until the receive timeout.
    while (answer.find("\r\n\r\n") == std::string::npos) {
        const ssize_t more = recv(socket_fd, buffer, sizeof(buffer), 0);
        if (more <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(more));
    }
    EXPECT_EQ(answer.rfind("HTTP/1.1 204", 0), 0u) << answer;
    EXPECT_EQ(answer.find("100 Continue"), std::string::npos) << "the go-ahead came twice: " << answer;
    close(socket_fd);
    // Only this batch is in the file, because the last two cases above were refused and left none
    // behind.
    EXPECT_EQ(ReadFile(dir_.path() / "collected.jsonl"), "[5]\n");

    // Kept alive: several requests on one connection, one after the other.
    httplib::Client client("127.0.0.1", server->Port());
    client.set_keep_alive(true);
    for (int i = 0; i < 3; ++i) {
        const auto result = client.Get("/config");
        ASSERT_TRUE(result) << i;
        EXPECT_EQ(result->status, 200);
    }
}

}  // namespace

namespace {

// Past the gate's memory budget a connection part way through a large body is no longer read (its
// deadline then ends it), while a new request is still read and answered.
TEST(GatedHttpServer, PastTheMemoryBudgetOnlyNewRequestsAreRead) {
    // The budget is far smaller than the body sent below, so one client is enough to go over it.
    // The deadline is short because the test has to wait for it to pass.
    services::GateLimits limits;
    limits.max_buffered_bytes = 1024;
    limits.request_deadline = std::chrono::milliseconds(1500);
    services::GatedHttpServer server(limits);
    server.Get("/ping", [](const httplib::Request&, httplib::Response& response) { response.set_content("pong", "text/plain"); });
    server.Post("/sink", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    // Binding comes before the thread starts, so the port is known here. Listening blocks its
    // caller, hence the separate thread, and the loop after it waits until the server reports that
    // it is running.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread listening([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const int large = Connect(port);
    ASSERT_GE(large, 0);
    // Announces 100000 bytes of body but sends only 4096, four times the budget of 1024, so the
    // request is both unfinished and over the limit.
    const std::string head = "POST /sink HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n" + std::string(4096, 'b');
    ASSERT_EQ(send(large, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // read, and over the budget now

    const std::string answer = RawExchange(port, "GET /ping HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE(answer.find("pong"), std::string::npos) << answer;

    // The rest of the large body is never taken: the request ends at its deadline, unanswered
    // but for the 408.
    const std::string rest(100000 - 4096, 'b');
    // The result is ignored on purpose. The server has stopped reading, so the system's buffers
    // may take only part of this, and without MSG_DONTWAIT the call could block once they are
    // full.
    send(large, rest.data(), rest.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    std::string ended;
    char buffer[1024];
    for (ssize_t got; (got = recv(large, buffer, sizeof(buffer), 0)) > 0;) ended.append(buffer, static_cast<std::size_t>(got));
    EXPECT_EQ(ended.rfind("HTTP/1.1 408", 0), 0u) << ended;
    close(large);
    // The order matters: stop() makes the listening call return, join() then waits for the thread
    // that uses the server by reference, and only after that is the gate shut down. A std::thread
    // destroyed without being joined would end the program.
    server.stop();
    listening.join();
    server.StopGate();
}

}  // namespace
