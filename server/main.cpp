// mixmerge-server: the picture server, remote configuration and event collector for local play
// and tests. Binds 127.0.0.1 unless told otherwise.

#include "content/picture_address.h"
#include "platform/engine/log.h"
#include "platform/services/data_dirs.h"
#include "server/picture_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void PrintHelp() {
    std::printf(
        "Usage: mixmerge-server [options]\n"
        "  --host ADDRESS     address to bind (default 127.0.0.1)\n"
        "  --port N           port (default %d; 0 picks a free one)\n"
        "  --root PATH        path under which pictures are served (default /)\n"
        "  --pairs FILE       pair-data document (default %s)\n"
        "  --vectors FILE     the base emojis' vector drawings (default: the content's emoji/vectors.json)\n"
        "  --config FILE      remote configuration served at /config (default: built in)\n"
        "  --collect FILE     where POST /collect appends batches (default %s)\n"
        "  --render-all DIR   write every listed pair's picture into DIR and exit\n"
        "  --help             this text\n",
        content::kPictureServerPort, MIXMERGE_DEFAULT_PAIRS,
        (services::DefaultDataDir() / "server" / "collected.jsonl").c_str());
}

}  // namespace

int main(int argc, char** argv) {
    services::PictureServerOptions options;
    options.pairs_file = MIXMERGE_DEFAULT_PAIRS;
    options.collect_file = services::DefaultDataDir() / "server" / "collected.jsonl";
    std::string render_all;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](const char* name) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", name);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        } else if (arg == "--host") {
            options.host = value("--host");
        } else if (arg == "--port") {
            const std::string text = value("--port");
            char* end = nullptr;
            const long port = std::strtol(text.c_str(), &end, 10);
            if (end == text.c_str() || *end != '\0' || port < 0 || port > 65535) {
                std::fprintf(stderr, "--port: not a port: %s\n", text.c_str());
                return 2;
            }
            options.port = static_cast<int>(port);
        } else if (arg == "--root") {
            options.root = value("--root");
        } else if (arg == "--pairs") {
            options.pairs_file = value("--pairs");
        } else if (arg == "--vectors") {
            options.vectors_file = value("--vectors");
        } else if (arg == "--config") {
            options.config_file = value("--config");
        } else if (arg == "--collect") {
            options.collect_file = value("--collect");
        } else if (arg == "--render-all") {
            render_all = value("--render-all");
        } else {
            std::fprintf(stderr, "unknown option %s (see --help)\n", argv[i]);
            return 2;
        }
    }

    std::error_code ignored;
    std::filesystem::create_directories(options.collect_file.parent_path(), ignored);

    // Block the stop signals before any thread starts, so only sigwait below receives them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    services::PictureServer server(options);
    if (!render_all.empty()) return server.RenderAll(render_all) >= 0 ? 0 : 1;
    if (server.PairCount() == 0) engine::Log::Error("Server: no pairs to serve; every picture will be 404");
    if (!server.Start()) return 1;

    int received = 0;
    sigwait(&stop_signals, &received);
    engine::Log::Info("Server: stopping");
    server.Stop();
    return 0;
}
