/*
 * Tests the URL policy by itself, then the curl client and the picture downloader against an HTTP
 * server on the loopback interface. The fixture owns the queue, the encoded picture and the
 * server, and the clients are built on that queue. A finished request leaves a completion there,
 * which runs when the test thread drains it. The completions write to locals captured by
 * reference, so those locals have to outlive the drain that runs them.
 */
#include "platform/engine/log.h"
#include "platform/services/curl_http_client.h"
#include "platform/services/picture_downloader.h"
#include "platform/services/png_codec.h"
#include "platform/services/url_policy.h"
#include "tests/services/main_thread_wait.h"
#include "tests/support/loopback_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <optional>
#include <thread>

namespace {

using services::CurlHttpClient;
using services::HttpOptions;
using services::HttpResponse;
using services::Image;
using services::PictureDownloader;
using services::PictureResult;
using services_test::DrainUntil;
using test_support::LoopbackServer;

TEST(UrlPolicy, OnlyHttpsOrLoopbackHttp) {
    const std::pair<const char*, bool> cases[] = {
        {"https://pictures.example.com/u1f600_u1f3d6-ufe0f.png", true},
        {"HTTPS://Pictures.Example.com/a.png", true},
        {"http://127.0.0.1:8765/u1f600_u1f600.png", true},
        {"http://127.8.9.10/a", true},
        {"http://localhost:9/a", true},
        {"http://[::1]:9/a", true},
        {"http://pictures.example.com/a.png", false},
        {"http://127.0.0.1.example.com/a.png", false},
        {"http://10.0.0.1/a.png", false},
        {"http://192.168.1.1/a.png", false},
        {"ftp://127.0.0.1/a.png", false},
        {"file:///etc/passwd", false},
        {"gopher://127.0.0.1/", false},
        {"", false},
        {"not a url", false},
    };
    for (const auto& [url, allowed] : cases) {
        std::string why;
        EXPECT_EQ(services::IsAllowedUrl(url, &why), allowed) << url;
        EXPECT_EQ(why.empty(), allowed) << url << ": " << why;
    }
}

class HttpTest : public ::testing::Test {
  protected:
    HttpTest()
        : png_(services::EncodePng(Checker(533))),
          server_([this](httplib::Server& server) { Routes(server); }) {}

    void Routes(httplib::Server& server) {
        server.Get("/ok.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(png_.begin(), png_.end()), "image/png");
        });
        server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>not a picture</html>", "text/html");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(300 * 1024, 'x'), "image/png");
        });
        server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // No Content-Length: the cap must hold while the body streams in.
            res.set_chunked_content_provider("image/png", [](std::size_t offset, httplib::DataSink& sink) {
                // The offset counts bytes already sent. After 16 chunks it is 262144, exactly the
                // cap, and the 17th chunk crosses it; a client that kept reading would get 19
                // chunks, because 18 x 16384 = 294912 is still under 307200.
                if (offset >= 300 * 1024) {
                    sink.done();
                    return true;
                }
                const std::string chunk(16 * 1024, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            server_.Stall();
            res.set_content("late", "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
    }

    static Image Checker(int side) {
        Image image{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4)};
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
                // Squares are 41 pixels wide and 533 is 13 x 41, so the picture holds whole
                // squares. Pixel (41, 0) gives 1 + 0, which is odd, and gets the light red value
                // 240.
                const bool dark = ((x / 41) + (y / 41)) % 2 == 0;
                p[0] = dark ? 20 : 240;
                // Green and blue record the column and row modulo 256, so a shifted, flipped or
                // transposed picture fails the comparison even where the red squares would match.
                p[1] = static_cast<std::uint8_t>(x % 256);
                p[2] = static_cast<std::uint8_t>(y % 256);
                p[3] = 255;
            }
        }
        return image;
    }

    HttpOptions SmallLimits() {
        HttpOptions options;
        options.connect_timeout = std::chrono::milliseconds(2000);
        // Shorter than the connect limit, so a stalled request is ended by this one.
        options.total_timeout = std::chrono::milliseconds(400);
        // 256 x 1024 = 262144, the number the failure table looks for in the error text.
        options.max_body_bytes = 256 * 1024;
        return options;
    }

    // Runs one download to its end and turns the callback into a return value. The optional marks
    // completion for success and failure alike. A drain that times out records a test failure and
    // yields a default result; ASSERT_TRUE cannot be used here because it needs a function
    // returning void.
    PictureResult Fetch(const std::string& url) {
        CurlHttpClient http(SmallLimits(), queue_);
        PictureDownloader downloader(http);
        std::optional<PictureResult> result;
        downloader.Download(url, [&result](PictureResult r) { result = std::move(r); });
        EXPECT_TRUE(DrainUntil(queue_, [&result] { return result.has_value(); }));
        return result.value_or(PictureResult{});
    }

    engine::MainThreadQueue queue_;
    std::vector<std::uint8_t> png_;  // before the server: its routes serve it
    // Declared last and so destroyed first: the picture its handlers read is still there while the
    // server's destructor runs.
    LoopbackServer server_;
};

TEST_F(HttpTest, PictureDownloadsAndDecodesOnTheMainThreadsCompletion) {
    CurlHttpClient http(SmallLimits(), queue_);
    PictureDownloader downloader(http);
    std::optional<PictureResult> result;
    std::thread::id completion_thread;
    downloader.Download(server_.Url("/ok.png"), [&](PictureResult r) {
        completion_thread = std::this_thread::get_id();
        result = std::move(r);
    });
    // Nothing runs behind the frame loop's back: the completion waits for a drain.
    while (queue_.Pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(result.has_value());
    ASSERT_TRUE(DrainUntil(queue_, [&] { return result.has_value(); }));
    EXPECT_EQ(completion_thread, std::this_thread::get_id());
    ASSERT_TRUE(result->ok) << result->error;
    EXPECT_EQ(result->image, Checker(533));
}

TEST_F(HttpTest, FailuresCompleteAsFailuresWithTheirReason) {
    struct Case {
        std::string path;
        std::string reason;
    };
    // /missing.png has no route, which makes the server answer 404. /text succeeds as HTTP but
    // carries HTML, so it fails for its content and not its status.
    const Case cases[] = {
        {"/missing.png", "HTTP 404"},
        {"/text", "not a picture"},
        {"/big", "larger than 262144 bytes"},
        {"/big-chunked", "larger than 262144 bytes"},
        {"/stall", "timed out"},
    };
    for (const Case& c : cases) {
        // A new capture per case: both oversize cases share a reason, so a capture kept across the
        // loop would let the first one's log line satisfy the second.
        engine::LogCapture log;
        const PictureResult result = Fetch(server_.Url(c.path));
        EXPECT_FALSE(result.ok) << c.path;
        EXPECT_TRUE(result.image.Empty()) << c.path;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.path << ": " << result.error;
        EXPECT_TRUE(log.ContainsError(c.reason)) << c.path;
    }
}

TEST_F(HttpTest, NoServerListeningIsANoConnectionFailure) {
    const PictureResult result =
        Fetch("http://127.0.0.1:" + std::to_string(test_support::ClosedPort()) + "/ok.png");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("no connection"), std::string::npos) << result.error;
}

TEST_F(HttpTest, RefusedAddressesNeverLeaveTheMachineAndStillCompleteOnTheMainThread) {
    engine::LogCapture log;
    CurlHttpClient http(SmallLimits(), queue_);
    std::optional<HttpResponse> response;
    http.Get("http://pictures.example.com/u1f600_u1f600.png",
             [&](HttpResponse r) { response = std::move(r); });
    // Even a refusal that needs no network has to go through the queue, so callers can rely on Get
    // returning before their callback runs.
    EXPECT_FALSE(response.has_value()) << "completions never run inside Send";
    ASSERT_TRUE(DrainUntil(queue_, [&] { return response.has_value(); }));
    EXPECT_FALSE(response->ok);
    EXPECT_EQ(response->status, 0);
    EXPECT_NE(response->error.find("refused"), std::string::npos);
    EXPECT_TRUE(log.ContainsError("refused"));
}

TEST_F(HttpTest, PostSendsBodyAndContentType) {
    CurlHttpClient http(SmallLimits(), queue_);
    std::optional<HttpResponse> response;
    http.Post(server_.Url("/echo"), R"([{"name":"click_mode_emoji"}])", "application/json",
              [&](HttpResponse r) { response = std::move(r); });
    ASSERT_TRUE(DrainUntil(queue_, [&] { return response.has_value(); }));
    ASSERT_TRUE(response->ok) << response->error;
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, R"(application/json|[{"name":"click_mode_emoji"}])");
}

TEST_F(HttpTest, ManyRequestsInFlightAllComplete) {
    engine::LogCapture log;
    // The default limits: the test server's accept queue holds five connections, so some of
    // twelve connects wait for a SYN retry (about a second), past the short limit the failure
    // tests use.
    CurlHttpClient http(HttpOptions{}, queue_);
    int ok = 0;
    std::vector<std::string> failures;
    for (int i = 0; i < 12; ++i) {
        // Indexes 2, 5, 8 and 11 ask for a path with no route, giving four 404s and eight
        // pictures. The callbacks change the counters without a lock because they run inside the
        // drain on this thread.
        http.Get(server_.Url(i % 3 == 2 ? "/missing" : "/ok.png"), [&](HttpResponse r) {
            if (r.ok) {
                EXPECT_EQ(r.body.size(), png_.size());
                ++ok;
            } else {
                failures.push_back(r.error);
            }
        });
    }
    ASSERT_TRUE(DrainUntil(queue_, [&] { return ok + failures.size() == 12; }));
    EXPECT_EQ(ok, 8);
    EXPECT_EQ(failures, std::vector<std::string>(4, "HTTP 404"));
}

TEST_F(HttpTest, ShuttingDownCancelsTransfersInFlight) {
    engine::LogCapture log;
    // Outside the block, because the callback runs after the client is gone.
    std::optional<HttpResponse> response;
    {
        HttpOptions options = SmallLimits();
        // One minute, so the time limit cannot be what ends the request before the client is
        // destroyed.
        options.total_timeout = std::chrono::milliseconds(60000);
        CurlHttpClient http(options, queue_);
        http.Get(server_.Url("/stall"), [&](HttpResponse r) { response = std::move(r); });
        // Let the request reach the server before shutting down.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A single drain, not a wait: by the time the client's destructor returns, the cancellation
    // must already be queued.
    queue_.Drain();
    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->ok);
    EXPECT_EQ(response->error, "cancelled");
}

}  // namespace
