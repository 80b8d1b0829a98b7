// The one command-line reader of the game, the server, the tools and the soak.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/option_parser.h"

namespace engine {
namespace {

// A parser like the programs build: a flag with a short spelling, a checked number, a text value and
// two optional words.
struct Program {
    bool help = false;
    // The defaults 7 and "default" differ from any value the cases pass, so an option that was
    // wrongly touched shows up.
    int port = 7;
    std::string host = "default";
    std::string folder;
    int width = 0, height = 0;
    OptionParser parser;

    // The callbacks capture `this`, so a Program must stay where it was built; copying or moving
    // it would leave them writing to the old object.
    Program() {
        parser.Flag("--help", "this text", [this] { help = true; });
        parser.Alias("-h", "--help");
        // A callback that returns false turns into the "bad value for --port" error. Both ends of
        // the range are allowed: 0 is read, 65536 is refused.
        parser.Value("--port", "N", "a port",
                     [this](std::string_view v) { return ParseNumber(v, port, 0, 65535); });
        parser.Value("--host", "ADDRESS", "an address", [this](std::string_view v) {
            host = std::string(v);
            return true;
        });
        // Plain words are handed out in the order of registration, the first to FOLDER and the
        // second to WxH.
        parser.Positional("FOLDER", "a folder", [this](std::string_view v) {
            folder = std::string(v);
            return !v.empty();
        });
        parser.Positional("WxH", "a size",
                          [this](std::string_view v) { return ParseSize(v, width, height, 1, 4096); });
    }

    // "" when the words parse, else the error.
    std::string Parse(const std::vector<const char*>& words) {
        // Slot 0 keeps "program" as the program name and the words follow it: {"--port", "80"}
        // becomes {"program", "--port", "80"}.
        std::vector<const char*> argv(words.size() + 1, "program");
        std::copy(words.begin(), words.end(), argv.begin() + 1);
        std::string error;
        return parser.Parse(static_cast<int>(argv.size()), argv.data(), error) ? "" : error;
    }
};

TEST(OptionParser, ReadsTheCommandLineOneWay) {
    // The values are checked after a failed parse too. Words take effect as they are read and are
    // not undone, so {"a", "10x20", "c"} fails on "c" with folder already "a".
    struct Case {
        std::vector<const char*> words;
        std::string error;  // "" for a parse that succeeds
        int port;
        std::string host;
        std::string folder;
    };
    const Case cases[] = {
        {{}, "", 7, "default", ""},
        {{"--port", "80"}, "", 80, "default", ""},
        {{"--port=0"}, "", 0, "default", ""},
        {{"--host", "--port"}, "", 7, "--port", ""},  // a value is the next word, whatever it looks like
        {{"--host="}, "", 7, "", ""},
        {{"out", "--port", "9"}, "", 9, "default", "out"},
        {{"--port", "65536"}, "bad value for --port: 65536", 7, "default", ""},
        {{"--port", "8x"}, "bad value for --port: 8x", 7, "default", ""},
        {{"--port", "-1"}, "bad value for --port: -1", 7, "default", ""},
        {{"--port"}, "--port needs N", 7, "default", ""},
        {{"--help=yes"}, "--help takes no value", 7, "default", ""},
        {{"--bogus"}, "unknown option --bogus (see --help)", 7, "default", ""},
        {{"-x"}, "unknown option -x (see --help)", 7, "default", ""},
        {{"a", "10x20", "c"}, "unexpected argument c (see --help)", 7, "default", "a"},
        {{"a", "10by20"}, "bad WxH: 10by20", 7, "default", "a"},
    };
    for (const Case& c : cases) {
        // A fresh Program for each case keeps one case's values out of the next.
        Program program;
        std::string joined;
        for (const char* word : c.words) joined += std::string(word) + " ";
        EXPECT_EQ(program.Parse(c.words), c.error) << joined;
        EXPECT_EQ(program.port, c.port) << joined;
        EXPECT_EQ(program.host, c.host) << joined;
        EXPECT_EQ(program.folder, c.folder) << joined;
    }
    Program sized;
    // An option may follow the plain words, and the alias runs the callback registered for --help.
    EXPECT_EQ(sized.Parse({"dir", "300x200", "-h"}), "");
    EXPECT_TRUE(sized.help) << "the short spelling is the same flag";
    EXPECT_EQ(sized.width, 300);
    EXPECT_EQ(sized.height, 200);
}

TEST(OptionParser, HelpShowsEveryOptionAndWord) {
    Program program;
    const std::string help = program.parser.Help("program", "  What it does.");
    // rfind with position 0 is a test for a prefix. The nested brackets say that WxH can only be
    // given after FOLDER.
    EXPECT_EQ(help.rfind("usage: program [options] [FOLDER [WxH]]\n  What it does.\n", 0), 0u) << help;
    // The two leading spaces pin these to the list of entries; in the usage line FOLDER and WxH
    // follow a bracket instead.
    for (const char* line : {"  FOLDER ", "  WxH ", "  --help, -h ", "  --port N ", "  --host ADDRESS "})
        EXPECT_NE(help.find(line), std::string::npos) << line << " in\n" << help;
}

TEST(OptionParser, NumbersAndSizesAreWholeAndInRange) {
    std::uint64_t seed = 5;
    // This is the largest 64-bit value, read without overflow; "-1" must be refused and not wrap
    // round to the same number.
    EXPECT_TRUE(ParseNumber(std::string_view("18446744073709551615"), seed));
    EXPECT_EQ(seed, UINT64_MAX);
    EXPECT_FALSE(ParseNumber(std::string_view("-1"), seed));
    EXPECT_FALSE(ParseNumber(std::string_view(""), seed));
    EXPECT_FALSE(ParseNumber(std::string_view(" 1"), seed));
    EXPECT_EQ(seed, UINT64_MAX) << "a refused number leaves the value alone";
    int w = 1, h = 2;
    // 15 is just under the minimum of 16. The next two lack a height and carry extra text.
    EXPECT_FALSE(ParseSize("15x900", w, h, 16, 8192));
    EXPECT_FALSE(ParseSize("540x", w, h, 16, 8192));
    EXPECT_FALSE(ParseSize("540x960x2", w, h, 16, 8192));
    // Although 540 was readable in two of the refused sizes, neither output is written unless the
    // whole size is good.
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 2);
    EXPECT_TRUE(ParseSize("540x960", w, h, 16, 8192));
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
}

}  // namespace
}  // namespace engine
