// Includes and links go one way through the layers (docs/ARCHITECTURE.md opens with the same table).
// The compiler cannot tell a header that merely happens to be on the include path from one a layer
// may use, nor does CMake refuse a link against the order, so this reads every source file and every
// folder's CMakeLists.txt and checks them against the layer table below. It also checks that the root
// CMakeLists.txt lists the folders in this order and that the map's opening table says the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layers, lowest first. A folder builds only on the folders of rows below its own; folders of one
// row sit side by side and use none of each other. A file belongs to the longest listed folder its
// path starts with (platform/engine/ui is its own layer above platform/engine).
const std::vector<std::vector<std::string_view>>& Layers() {
    static const std::vector<std::vector<std::string_view>> layers = {
        {"platform/engine"},
        {"platform/engine/ui"},
        {"platform/sdl", "platform/services"},
        {"platform/services/vendors"},
        {"content"},
        {"kit"},
        {"shell"},
        {"analytics"},
        {"ads"},
        {"retention"},
        {"alchemy", "emoji"},
        {"home"},
        {"server", "app"},
        {"tools/contact_sheet"},
    };
    return layers;
}

// Folders outside the layers: they may use any layer and no layer uses them.
const std::vector<std::string_view> kOutsideLayers = {"tests/", "bench/", "fuzz/", "tools/alchemy_screens/"};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool InFolder(std::string_view path, std::string_view folder) {
    return StartsWith(path, folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

struct Place {
    std::string_view folder;
    std::size_t row = 0;
};

// The layer of a path relative to the source root (a source file or an include spelling).
std::optional<Place> LayerOf(std::string_view path) {
    std::optional<Place> best;
    for (std::size_t row = 0; row < Layers().size(); ++row) {
        for (std::string_view folder : Layers()[row]) {
            if (InFolder(path, folder) && (!best || folder.size() > best->folder.size()))
                best = Place{folder, row};
        }
    }
    return best;
}

// Why `user` may not build on `used`; empty when it may.
std::string AgainstTheOrder(const Place& user, const Place& used) {
    if (user.folder == used.folder || used.row < user.row) return {};
    if (used.row == user.row)
        return std::string(user.folder) + " and " + std::string(used.folder) + " sit side by side";
    return std::string(used.folder) + " is a layer above " + std::string(user.folder);
}

// Beyond the order, a few outside libraries have one home each, and the server shares no game code.
// A rule binds the files under its folders and lists the include spellings, as written with the
// opening quote or angle bracket, that they may not start with.
struct Rule {
    std::vector<std::string_view> folders;
    std::vector<std::string_view> forbidden;
    std::string_view why;
};

const std::vector<Rule>& Rules() {
    // SDL, libcurl and SQLite, and cpp-httplib each have one home (platform/sdl and app, the service
    // adapters, the server). nlohmann/json is allowed wherever records are built or read, the game
    // folders included; only the engine layer stays free of it.
    static const std::vector<std::string_view> kSdl = {"<SDL"};
    static const std::vector<std::string_view> kAdapterLibraries = {"<curl/", "<sqlite3.h>"};
    static const std::vector<std::string_view> kHttpServer = {"<httplib.h>"};
    static const std::vector<std::string_view> kEngineFree = {"<nlohmann/", "<SDL", "<curl/", "<sqlite3.h>",
                                                              "<httplib.h>"};
    static const std::vector<Rule> rules = {
        {{"platform/engine"},
         kEngineFree,
         "the engine and its widgets are plain C++ that runs headless; platform/sdl draws what they produce"},
        {{"platform/sdl"},
         {"<curl/", "<sqlite3.h>", "<httplib.h>"},
         "the SDL backends serve the engine and know nothing of services or the game"},
        {{"platform/services"},
         {"<SDL", "<httplib.h>"},
         "services are device and vendor adapters, with no window"},
        {{"content", "kit", "shell", "analytics", "ads", "retention", "alchemy", "emoji", "home"},
         {"\"platform/sdl/", "<SDL", "<curl/", "<sqlite3.h>", "<httplib.h>"},
         "game code sees our interfaces, never the window backend nor a vendor library"},
        {{"server"},
         {"\"kit/", "\"shell/", "\"analytics/", "\"ads/", "\"retention/", "\"alchemy/", "\"emoji/", "\"home/",
          "\"platform/sdl/", "\"platform/engine/ui/", "<SDL", "<curl/", "<sqlite3.h>"},
         "the server is its own program beside the game: it shares services, not game code"},
    };
    return rules;
}

// What `include` (spelled as in the source, marks included) in the file at `path` (relative to the
// source root, with '/') breaks; empty when it breaks nothing.
std::vector<std::string> Broken(std::string_view path, std::string_view include) {
    std::vector<std::string> broken;
    const std::optional<Place> user = LayerOf(path);
    if (!user) return broken;
    if (StartsWith(include, "\"")) {
        const std::string_view spelled = include.substr(1, include.size() - 2);
        if (const std::optional<Place> used = LayerOf(spelled)) {
            const std::string why = AgainstTheOrder(*user, *used);
            if (!why.empty())
                broken.push_back(std::string(path) + " includes " + std::string(include) + ": " + why);
        }
        for (std::string_view outside : kOutsideLayers) {
            if (StartsWith(spelled, outside))
                broken.push_back(std::string(path) + " includes " + std::string(include) +
                                 ": no layer uses " + std::string(outside));
        }
    }
    for (const Rule& rule : Rules()) {
        if (std::none_of(rule.folders.begin(), rule.folders.end(),
                         [&](std::string_view folder) { return InFolder(path, folder); }))
            continue;
        for (std::string_view forbidden : rule.forbidden) {
            if (StartsWith(include, forbidden))
                broken.push_back(std::string(path) + " includes " + std::string(include) + ": " +
                                 std::string(rule.why));
        }
    }
    return broken;
}

bool Allowed(std::string_view path, std::string_view include) {
    return Broken(path, include).empty();
}

bool IsSource(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cxx" || ext == ".inl" || ext == ".c";
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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

fs::path Root() {
    return MIXMERGE_SOURCE_DIR;
}

// The tree's files (relative, with '/') that `wanted` takes by path. Build trees and hidden folders
// at the root are not the project's sources.
template <class Wanted>
std::vector<std::string> TreeFiles(Wanted wanted) {
    std::vector<std::string> files;
    const fs::path root = Root();
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string path = it->path().lexically_relative(root).generic_string();
        if (it->is_directory() && it.depth() == 0 && (StartsWith(path, "build") || StartsWith(path, "."))) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && wanted(it->path())) files.push_back(path);
    }
    return files;
}

std::vector<std::string_view> FoldersInOrder() {
    std::vector<std::string_view> folders;
    for (const auto& row : Layers()) folders.insert(folders.end(), row.begin(), row.end());
    return folders;
}

TEST(IncludeDirection, RulesCatchIncludesAgainstTheLayers) {
    struct Case {
        std::string_view path;
        std::string_view include;
        bool allowed;
    };
    const Case cases[] = {
        // The order, layer by layer.
        {"platform/engine/tween.h", "\"platform/engine/world.h\"", true},
        {"platform/engine/tween.h", "\"platform/engine/ui/text.h\"", false},
        {"platform/engine/ui/text.h", "\"platform/engine/tween.h\"", true},
        {"platform/engine/ui/text.h", "\"platform/sdl/font_library.h\"", false},
        {"platform/sdl/sdl_renderer.cpp", "\"platform/engine/ui/draw_list.h\"", true},
        {"platform/sdl/sdl_renderer.cpp", "\"platform/services/png_codec.h\"", false},
        {"platform/services/save_store.cpp", "\"platform/sdl/sdl_textures.h\"", false},
        {"platform/services/save_store.cpp", "\"content/picture_address.h\"", false},
        {"platform/services/vendors/event_log.cpp", "\"platform/services/sqlite_statement.h\"", true},
        {"platform/services/save_store.cpp", "\"platform/services/vendors/event_log.h\"", false},
        {"content/SoundData.cpp", "\"kit/Theme.h\"", false},
        {"kit/LookKit.cpp", "\"platform/services/toast.h\"", true},
        {"kit/LookKit.cpp", "\"shell/SoundController.h\"", false},
        {"shell/GameManager.cpp", "\"kit/Theme.h\"", true},
        {"shell/GameManager.cpp", "\"home/HomeScene.h\"", false},
        {"shell/DataManager.cpp", "\"alchemy/ElementDataMergeSuccessfully.h\"", false},
        {"analytics/AnalyticsManager.cpp", "\"ads/AdsManager.h\"", false},
        {"ads/AdsManager.cpp", "\"analytics/AnalyticsManager.h\"", true},
        {"ads/AdsManager.cpp", "\"retention/PanelRating.h\"", false},
        {"emoji/PairData.cpp", "\"alchemy/Recipe.h\"", false},
        {"alchemy/DataUser.cpp", "\"emoji/Recipe.h\"", false},
        {"alchemy/DataUser.cpp", "\"retention/PanelRating.h\"", true},
        {"home/HomeScreen.cpp", "\"emoji/ElementDataMergeSuccessfully.h\"", true},
        {"home/HomeScreen.cpp", "\"app/options.h\"", false},
        {"app/game_launch.cpp", "\"home/HomeScene.h\"", true},
        {"app/game_launch.cpp", "\"server/picture_server.h\"", false},
        {"tools/contact_sheet/contact_sheet.cpp", "\"emoji/TypeEmoji.h\"", true},
        {"emoji/PairData.cpp", "\"tests/support/temp_dir.h\"", false},
        {"tests/emoji/merge_test.cpp", "\"app/options.h\"", true},
        // The outside libraries' homes.
        {"platform/engine/world.cpp", "<SDL.h>", false},
        {"platform/engine/world.cpp", "<nlohmann/json.hpp>", false},
        {"platform/sdl/sdl_renderer.cpp", "<SDL.h>", true},
        {"platform/services/curl_http_client.cpp", "<curl/curl.h>", true},
        {"platform/services/save_store.cpp", "<httplib.h>", false},
        {"emoji/PairData.cpp", "<nlohmann/json.hpp>", true},
        {"emoji/PairData.cpp", "\"platform/sdl/sdl_textures.h\"", false},
        {"shell/GameManager.cpp", "<SDL.h>", false},
        {"alchemy/DataUser.cpp", "<sqlite3.h>", false},
        {"retention/Reminder.cpp", "<curl/curl.h>", false},
        {"server/picture_server.cpp", "<httplib.h>", true},
        {"server/picture_server.cpp", "\"emoji/Utilities.h\"", false},
        {"server/picture_server.cpp", "\"kit/Theme.h\"", false},
        {"server/emoji_names.cpp", "\"content/picture_address.h\"", true},
        {"app/app_runner.cpp", "<SDL.h>", true},
        {"app/app_runner.cpp", "\"platform/sdl/sdl_platform.h\"", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Allowed(c.path, c.include), c.allowed) << c.path << " -> " << c.include;
    }
}

TEST(IncludeDirection, EverySourceFileIsInALayerAndFollowsTheRules) {
    ASSERT_TRUE(fs::is_directory(Root() / "platform/engine")) << "no source tree at " << Root();
    std::vector<std::string> broken;
    std::map<std::string_view, int> files_per_folder;
    for (const std::string& path : TreeFiles(IsSource)) {
        if (std::any_of(kOutsideLayers.begin(), kOutsideLayers.end(),
                        [&](std::string_view outside) { return StartsWith(path, outside); }))
            continue;
        const std::optional<Place> place = LayerOf(path);
        if (!place) {
            broken.push_back(path + " is in no layer: give its folder a row of the layer table");
            continue;
        }
        ++files_per_folder[place->folder];
        for (const std::string& include : IncludesOf(Root() / path)) {
            const std::vector<std::string> more = Broken(path, include);
            broken.insert(broken.end(), more.begin(), more.end());
        }
    }
    // A folder that moved would pass by reading nothing.
    for (std::string_view folder : FoldersInOrder()) {
        EXPECT_GT(files_per_folder[folder], 0) << "no source file under " << folder;
    }
    for (const std::string& line : broken) ADD_FAILURE() << line;
}

// The root CMakeLists.txt adds the folders in the layer order, so a library is defined before any
// library that links it.
TEST(IncludeDirection, TheBuildListsTheFoldersInLayerOrder) {
    const std::string text = ReadFile(Root() / "CMakeLists.txt");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, std::regex(R"(set\(MIXMERGE_FOLDERS([^)]*)\))")))
        << "no MIXMERGE_FOLDERS list in CMakeLists.txt";
    std::vector<std::string> listed;
    std::istringstream words(match[1].str());
    for (std::string word; words >> word;) listed.push_back(word);
    const std::vector<std::string_view> order = FoldersInOrder();
    EXPECT_EQ(listed, std::vector<std::string>(order.begin(), order.end()));
}

// The libraries a folder's CMakeLists.txt links come from its own folder or from rows below it.
TEST(IncludeDirection, EveryFolderLinksOnlyLibrariesOfTheLayersBelow) {
    static const std::regex kDefined(R"((?:mixmerge_library|add_executable)\(\s*([A-Za-z0-9_-]+))");
    static const std::regex kNamed(R"(\bmixmerge_[a-z0-9_]+\b)");
    std::map<std::string, std::string_view> home;  // target -> the folder that defines it
    std::map<std::string_view, std::string> lists;
    for (std::string_view folder : FoldersInOrder()) {
        const std::string text = ReadFile(Root() / folder / "CMakeLists.txt");
        ASSERT_FALSE(text.empty()) << folder << " has no CMakeLists.txt";
        lists[folder] = text;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kDefined); it != std::sregex_iterator();
             ++it)
            home[(*it)[1].str()] = folder;
    }
    ASSERT_EQ(home.count("mixmerge_kit"), 1u) << "the target map missed the kit's library";
    int links = 0;
    for (const auto& [folder, text] : lists) {
        const Place user = *LayerOf(folder);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kNamed); it != std::sregex_iterator();
             ++it) {
            const auto found = home.find(it->str());
            if (found == home.end() || found->second == folder) continue;
            ++links;
            const std::string why = AgainstTheOrder(user, *LayerOf(found->second));
            EXPECT_TRUE(why.empty()) << folder << "/CMakeLists.txt links " << it->str() << ": " << why;
        }
    }
    EXPECT_GT(links, 20) << "the link check read almost no links between folders";
}

// Outside libraries are found in one place, cmake/MixmergeDependencies.cmake, with the reason each
// is there; a folder that found its own would hide a dependency from that list.
TEST(IncludeDirection, OutsideLibrariesAreFoundInOnePlace) {
    static const std::regex kFinds(R"(\b(find_package|pkg_check_modules)\s*\()");
    const fs::path root = Root();
    const std::vector<std::string> lists = TreeFiles([](const fs::path& file) {
        return file.filename() == "CMakeLists.txt" || file.extension() == ".cmake";
    });
    ASSERT_GT(lists.size(), 10u);
    for (const std::string& path : lists) {
        if (path == "cmake/MixmergeDependencies.cmake") continue;
        EXPECT_FALSE(std::regex_search(ReadFile(root / path), kFinds)) << path << " finds an outside library";
    }
    EXPECT_TRUE(std::regex_search(ReadFile(root / "cmake/MixmergeDependencies.cmake"), kFinds));
}

// The map opens with the layer table: one row a layer, lowest first, each folder in backquotes.
TEST(IncludeDirection, TheMapOpensWithTheSameLayerTable) {
    std::ifstream in(Root() / "docs/ARCHITECTURE.md");
    ASSERT_TRUE(in) << "no docs/ARCHITECTURE.md";
    std::vector<std::vector<std::string>> rows;
    static const std::regex kFolder("`([^`]+)`");
    bool in_table = false;
    for (std::string line; std::getline(in, line);) {
        const bool table_line = StartsWith(line, "|");
        if (in_table && !table_line) break;  // only the first table counts
        if (!table_line) continue;
        in_table = true;
        const std::size_t second_bar = line.find('|', 1);
        const std::size_t third_bar = line.find('|', second_bar + 1);
        if (second_bar == std::string::npos || third_bar == std::string::npos) continue;
        const std::string cell = line.substr(second_bar + 1, third_bar - second_bar - 1);
        std::vector<std::string> row;
        for (auto it = std::sregex_iterator(cell.begin(), cell.end(), kFolder); it != std::sregex_iterator();
             ++it)
            row.push_back((*it)[1].str());
        if (!row.empty()) rows.push_back(row);
    }
    std::vector<std::vector<std::string>> expected;
    for (const auto& row : Layers()) expected.emplace_back(row.begin(), row.end());
    EXPECT_EQ(rows, expected) << "the first table of docs/ARCHITECTURE.md is not the layer table";
}

}  // namespace
