// Includes go one way through the layers (docs/ARCHITECTURE.md, "Shape"). The compiler cannot tell
// a header that merely happens to be on the include path from one a layer may use, so this reads
// every source file and checks each include against the rules below.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One rule binds the files under its folders (minus those under `except`) and lists the include
// spellings, as written with the opening quote or angle bracket, that they may not start with.
struct Rule {
    std::vector<std::string_view> folders;
    std::string_view except;
    std::vector<std::string_view> forbidden;
    std::string_view why;
};

std::vector<std::string_view> Join(std::initializer_list<std::vector<std::string_view>> parts) {
    std::vector<std::string_view> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::vector<Rule>& Rules() {
    // SDL, libcurl and SQLite, and cpp-httplib each have one home (platform/sdl and app, the service
    // adapters, the server). nlohmann/json is allowed wherever records are built or read, the game
    // folders included; only the engine layer stays free of it.
    static const std::vector<std::string_view> kSdl = {"<SDL"};
    static const std::vector<std::string_view> kAdapterLibraries = {"<curl/", "<sqlite3.h>"};
    static const std::vector<std::string_view> kHttpServer = {"<httplib.h>"};
    static const std::vector<std::string_view> kGame = {"\"shell/", "\"alchemy/",   "\"emoji/",
                                                        "\"ads/",   "\"analytics/", "\"retention/"};
    // The content readers, the picture address among them, serve the game and the server alike.
    static const std::vector<std::string_view> kContent = {"\"content/"};
    static const std::vector<std::string_view> kPrograms = {"\"app/", "\"server/"};
    static const std::vector<Rule> rules = {
        {{"platform/engine/"},
         "platform/engine/ui/",
         Join({kGame,
               kContent,
               kPrograms,
               {"\"platform/engine/ui/", "\"platform/sdl/", "\"platform/services/", "<nlohmann/"},
               kSdl,
               kAdapterLibraries,
               kHttpServer}),
         "the engine core is plain C++ that runs headless; the widgets build on it, never the reverse"},
        {{"platform/engine/ui/"},
         "",
         Join({kGame,
               kContent,
               kPrograms,
               {"\"platform/sdl/", "\"platform/services/", "<nlohmann/"},
               kSdl,
               kAdapterLibraries,
               kHttpServer}),
         "widgets, layout and the draw list know no backend; platform/sdl draws what they produce"},
        {{"platform/sdl/"},
         "",
         Join({kGame, kContent, kPrograms, {"\"platform/services/"}, kAdapterLibraries, kHttpServer}),
         "the SDL backends serve the engine and know nothing of services or the game"},
        {{"platform/services/"},
         "",
         Join({kGame, kContent, kPrograms, {"\"platform/engine/ui/", "\"platform/sdl/"}, kSdl, kHttpServer}),
         "services are device and vendor adapters under the game, with no window or widget"},
        {{"shell/", "alchemy/", "emoji/", "ads/", "analytics/", "retention/", "content/"},
         "",
         Join({kPrograms, {"\"platform/sdl/"}, kSdl, kAdapterLibraries, kHttpServer}),
         "game code sees our interfaces, never the window backend nor a vendor library"},
        {{"server/"},
         "",
         Join({kGame, {"\"app/", "\"platform/sdl/", "\"platform/engine/ui/"}, kSdl, kAdapterLibraries}),
         "the server is its own program beside the game: it shares services, not game code"},
    };
    return rules;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool Binds(const Rule& rule, std::string_view path) {
    if (!rule.except.empty() && StartsWith(path, rule.except)) return false;
    for (std::string_view folder : rule.folders) {
        if (StartsWith(path, folder)) return true;
    }
    return false;
}

// What `include` (spelled as in the source, marks included) in the file at `path` (relative to the
// source root, with '/') breaks of `rule`; empty when the rule allows it.
std::vector<std::string> Broken(const Rule& rule, std::string_view path, std::string_view include) {
    std::vector<std::string> broken;
    if (!Binds(rule, path)) return broken;
    for (std::string_view forbidden : rule.forbidden) {
        if (StartsWith(include, forbidden)) {
            broken.push_back(std::string(path) + " includes " + std::string(include) + ": " +
                             std::string(rule.why));
        }
    }
    return broken;
}

bool Allowed(std::string_view path, std::string_view include) {
    for (const Rule& rule : Rules()) {
        if (!Broken(rule, path, include).empty()) return false;
    }
    return true;
}

bool IsSource(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cxx" || ext == ".inl";
}

std::vector<std::string> IncludesOf(const fs::path& file) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"][^>"]*[>"]))");
    std::vector<std::string> includes;
    std::ifstream in(file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        if (std::regex_search(line, match, kInclude)) includes.push_back(match[1].str());
    }
    return includes;
}

TEST(IncludeDirection, RulesCatchIncludesAgainstTheDirection) {
    struct Case {
        std::string_view path;
        std::string_view include;
        bool allowed;
    };
    const Case cases[] = {
        {"platform/engine/tween.h", "\"platform/engine/world.h\"", true},
        {"platform/engine/tween.h", "\"platform/engine/ui/text.h\"", false},
        {"platform/engine/world.cpp", "<SDL.h>", false},
        {"platform/engine/world.cpp", "<nlohmann/json.hpp>", false},
        {"platform/engine/ui/text.h", "\"platform/engine/tween.h\"", true},
        {"platform/engine/ui/text.h", "\"platform/engine/ui/graphic.h\"", true},
        {"platform/engine/ui/text.h", "\"platform/sdl/font_library.h\"", false},
        {"platform/sdl/sdl_renderer.cpp", "<SDL.h>", true},
        {"platform/sdl/sdl_renderer.cpp", "\"emoji/PairData.h\"", false},
        {"platform/services/curl_http_client.cpp", "<curl/curl.h>", true},
        {"platform/services/save_store.cpp", "\"shell/GameManager.h\"", false},
        {"platform/services/save_store.cpp", "<httplib.h>", false},
        {"emoji/PairData.cpp", "<nlohmann/json.hpp>", true},
        {"emoji/PairData.cpp", "\"platform/services/save_store.h\"", true},
        {"emoji/PairData.cpp", "\"platform/sdl/sdl_textures.h\"", false},
        {"shell/GameManager.cpp", "<SDL.h>", false},
        {"alchemy/DataUser.cpp", "<sqlite3.h>", false},
        {"retention/Reminder.cpp", "<curl/curl.h>", false},
        {"analytics/Manager.cpp", "<httplib.h>", false},
        {"server/picture_server.cpp", "<httplib.h>", true},
        {"server/picture_server.cpp", "\"emoji/Utilities.h\"", false},
        {"server/emoji_names.cpp", "\"content/picture_address.h\"", true},
        {"platform/services/http_client.cpp", "\"content/picture_address.h\"", false},
        {"app/app_runner.cpp", "<SDL.h>", true},
        {"app/app_runner.cpp", "\"platform/sdl/sdl_platform.h\"", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Allowed(c.path, c.include), c.allowed) << c.path << " -> " << c.include;
    }
}

TEST(IncludeDirection, EverySourceFileFollowsTheRules) {
    const fs::path root = MIXMERGE_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "platform/engine")) << "no source tree at " << root;
    std::vector<std::string> broken;
    for (const Rule& rule : Rules()) {
        int files_read = 0;
        for (std::string_view folder : rule.folders) {
            // Game folders that do not exist yet bind nothing until they do.
            if (!fs::is_directory(root / folder)) continue;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
                if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
                const std::string path = entry.path().lexically_relative(root).generic_string();
                if (!Binds(rule, path)) continue;
                ++files_read;
                for (const std::string& include : IncludesOf(entry.path())) {
                    const std::vector<std::string> more = Broken(rule, path, include);
                    broken.insert(broken.end(), more.begin(), more.end());
                }
            }
        }
        // A rule whose folder moved would pass by reading nothing.
        EXPECT_GT(files_read, 0) << "no source file under " << rule.folders.front();
    }
    for (const std::string& line : broken) ADD_FAILURE() << line;
}

}  // namespace
