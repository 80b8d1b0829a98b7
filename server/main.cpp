// mixmerge-server: the picture server, remote configuration and event collector for local play
// and tests. Binds 127.0.0.1 unless told otherwise.

#include "content/picture_address.h"
#include "platform/engine/log.h"
#include "platform/engine/option_parser.h"
#include "platform/services/data_dirs.h"
#include "server/picture_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

// Fills the options with defaults, lets the command line override them, then either renders the
// pictures and exits or serves until a stop signal. The exit code is 1 when rendering or starting
// fails.
int main(int argc, char** argv) {
    services::PictureServerOptions options;
    options.pairs_file = MIXMERGE_DEFAULT_PAIRS;
    // Defaults must be in place before the options are registered, because the help texts below
    // quote them as they stand at that moment.
    options.collect_file = services::DefaultDataDir() / "server" / "collected.jsonl";
    std::string render_all;

    engine::OptionParser parser;
    // Any text is taken as it stands (a string or a path).
    auto into = [](auto& field) {
        // Refers to the caller's variable itself and writes to it only when the option is parsed,
        // so options and render_all must outlive the parser.
        return [&field](std::string_view value) {
            field = std::string(value);
            return true;
        };
    };
    parser.Value("--host", "ADDRESS", "address to bind (default 127.0.0.1)", into(options.host));
    parser.Value(
        "--port", "N",
        "port (default " + std::to_string(content::kPictureServerPort) + "; 0 picks a free one)",
        [&options](std::string_view value) { return engine::ParseNumber(value, options.port, 0, 65535); });
    parser.Value("--root", "PATH", "path under which pictures are served (default /)", into(options.root));
    parser.Value("--pairs", "FILE", "pair-data document (default " + options.pairs_file.string() + ")",
                 into(options.pairs_file));
    parser.Value("--vectors", "FILE", "the base emojis' vector drawings (default: the content's emoji/vectors.json)",
                 into(options.vectors_file));
    parser.Value("--config", "FILE", "remote configuration served at /config (default: built in)",
                 into(options.config_file));
    parser.Value("--collect", "FILE",
                 "where POST /collect appends batches (default " + options.collect_file.string() + ")",
                 into(options.collect_file));
    parser.Value("--render-all", "DIR", "write every listed pair's picture into DIR and exit",
                 into(render_all));
    parser.AddHelp();
    if (const std::optional<int> exit_code = parser.ParseCommandLine(argc, argv, "mixmerge-server"))
        return *exit_code;

    std::error_code ignored;
    // A failure here does not stop the start. With --collect out.jsonl, for instance, the parent
    // path is empty and there is nothing to create.
    std::filesystem::create_directories(options.collect_file.parent_path(), ignored);

    // Block the stop signals before any thread starts, so only sigwait below receives them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    services::PictureServer server(options);
    // This path returns before Start is called. Only a negative result counts as failure, so zero
    // still exits with 0.
    if (!render_all.empty()) return server.RenderAll(render_all) >= 0 ? 0 : 1;
    if (server.PairCount() == 0) engine::Log::Error("Server: no pairs to serve; every picture will be 404");
    if (!server.Start()) return 1;

    int received = 0;
    // A signal that arrived during the start stays pending while blocked and is taken here at
    // once. Stop then runs on the main thread, not inside a signal handler.
    sigwait(&stop_signals, &received);
    engine::Log::Info("Server: stopping");
    server.Stop();
    return 0;
}
