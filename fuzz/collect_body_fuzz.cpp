// Bodies posted to /collect, over one kept-alive connection to the picture server.
#include "fuzz/fuzz_server.h"

#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    fuzz::Server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static httplib::Client client("127.0.0.1", fuzz::Server().Port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const auto result =
        client.Post("/collect", std::string(reinterpret_cast<const char*>(data), size), "application/json");
    // The server answers every body: stored, refused as not JSON, or too large.
    if (!result || (result->status != 204 && result->status != 400 && result->status != 413)) __builtin_trap();
    fuzz::TrimCollected();
    return 0;
}
