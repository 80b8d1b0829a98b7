#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace services {

// One request a vendor stand-in sends to its backend (the remote-configuration document, a batch
// of events). The answer always arrives later, on the main thread.
struct VendorRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::string body;
    std::string content_type;
    std::chrono::milliseconds timeout{10000};
};

struct VendorResponse {
    // False when no HTTP answer came back at all (refused, unreachable, timed out, cancelled).
    bool delivered = false;
    int status = 0;
    std::string body;
    std::string error;

    bool Ok() const { return delivered && status >= 200 && status < 300; }
};

// The network as the vendor stand-ins see it. Kept this small so a real SDK, which brings its own
// networking, needs none of it.
class VendorTransport {
public:
    using Completion = std::function<void(VendorResponse)>;
    virtual ~VendorTransport() = default;

    // Never calls `done` from inside Send; `done` runs on the main thread.
    virtual void Send(VendorRequest request, Completion done) = 0;
};

}  // namespace services
