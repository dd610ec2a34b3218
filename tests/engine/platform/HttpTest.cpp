/*
 * Tests HttpClient against a real httplib server on the loopback interface, started and stopped
 * around each fixture test. Send queues a request, and its callback runs later inside Poll on the
 * test's thread, or inside Cancel; the server's handlers run on other threads. PollUntil plays the
 * part of the frame loop, and Run builds on it for the tests that need a single answer. The URL
 * rules and percent-encoding are checked separately, without a server.
 */
#include "platform/Http.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "TestFolder.h"

namespace eng {
namespace {

using test::LogCapture;

// A loopback server on a free port, standing in for the ranking service.
class Engine_Http : public ::testing::Test {
protected:
    void SetUp() override {
        // Sends back the decoded value, so a test sees whether its encoding survived the trip.
        server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("q"), "text/plain");
        });
        // Answers "count|name|X-Game". The count reveals a field that was split by mistake.
        server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::to_string(req.params.size()) + "|" + req.get_param_value("name") + "|" +
                                req.get_header_value("X-Game"),
                            "text/plain");
        });
        // Holds the answer until TearDown sets `release`, so that a request stays in flight for
        // the time-out and cancel tests.
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            // Bounded, so a broken client cannot hang the test run.
            released.wait_for(lock, std::chrono::seconds(10), [this] { return release; });
            res.set_content("late", "text/plain");
        });
        // One request per connection, so stop() need not wait out an idle keep-alive.
        server.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so the port is known and connections can queue
        // even before the accept loop runs.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() is ignored until the accept loop runs, so TearDown could not end the thread.
        while (!server.is_running()) std::this_thread::yield();
    }
    void TearDown() override {
        {
            std::lock_guard lock(mutex);
            // Set under the lock: otherwise a handler that had just tested the flag, but was not
            // yet waiting, could miss the notification and sit out its 10 seconds.
            release = true;
        }
        released.notify_all();
        server.stop();
        // A std::thread destroyed while still joinable ends the process, and the thread also uses
        // members of this fixture.
        thread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Polls like the frame loop until `done`; the limit only keeps a broken case from hanging.
    bool PollUntil(const std::function<bool()>& done) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Tested before polling, so a condition that already holds returns true without another
        // Poll.
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Sends one request and waits for its only callback.
    HttpResponse Run(HttpRequest request) {
        int calls = 0;
        HttpResponse got;
        // The callback writes to locals by reference, so it has to run before this function
        // returns. The response is copied because the reference is meant for the call alone.
        client.Send(std::move(request), [&](const HttpResponse& r) {
            ++calls;
            got = r;
        });
        EXPECT_TRUE(PollUntil([&] { return calls > 0; }));
        // The extra polls give a wrongly repeated callback the chance to show up in the count.
        for (int i = 0; i < 5; ++i) client.Poll();
        EXPECT_EQ(calls, 1);
        // Holds only if nothing else was in flight, so Run must not be mixed with other open
        // requests.
        EXPECT_EQ(client.PendingCount(), 0u);
        return got;
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    // Guarded by `mutex`.
    bool release = false;
    HttpClient client;
};

TEST_F(Engine_Http, GetWithEncodedQuery) {
    // The space, `&`, `=`, `%` and the multi-byte characters would each be altered or cut the
    // value short if sent unencoded.
    const std::string value = "ランキング & more=1%";
    HttpResponse r = Run({.url = Url("/echo?" + BuildQuery({{"q", value}}))});
    EXPECT_TRUE(r.transportOk) << r.error;
    EXPECT_TRUE(r.Succeeded());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(r.body, value);
    EXPECT_EQ(r.error, "");
}

TEST_F(Engine_Http, PostFormKeepsAmpersandAndEqualsInOneField) {
    HttpResponse r = Run({.method = HttpMethod::Post,
                          .url = Url("/form"),
                          .headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"X-Game", "puzzle"}},
                          .body = BuildQuery({{"name", "a&b=c"}, {"clear_stage_level", "12"}})});
    // Unencoded, the body would read name=a&b=c&clear_stage_level=12 and arrive as three fields
    // instead of two.
    EXPECT_TRUE(r.Succeeded()) << r.error;
    EXPECT_EQ(r.body, "2|a&b=c|puzzle");
}

TEST_F(Engine_Http, ErrorStatusKeepsItsStatusLine) {
    HttpResponse r = Run({.url = Url("/missing")});
    // An answer with an error status is still a working transport; only Succeeded turns false, and
    // `error` repeats the status line.
    EXPECT_TRUE(r.transportOk);
    EXPECT_FALSE(r.Succeeded());
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.statusLine, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(r.error, "HTTP/1.1 404 Not Found");
}

TEST_F(Engine_Http, TotalTimeOutEndsAHungRequest) {
    // The server would hold the answer for up to 10 seconds. The loopback connection itself is
    // made at once, so it is the total limit of 1 second that ends the request.
    HttpResponse r = Run({.url = Url("/slow"), .connectTimeoutSeconds = 1, .totalTimeoutSeconds = 1});
    EXPECT_FALSE(r.transportOk);
    EXPECT_FALSE(r.Succeeded());
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

TEST_F(Engine_Http, ConnectionRefusedIsATransportFailure) {
    // A port that was free a moment ago and has nobody listening.
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    // The port in `addr` is still 0, which asks the system to choose a free one; getsockname then
    // reads back its choice.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), size), 0);
    ASSERT_EQ(::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &size), 0);
    ::close(sock);
    const int freePort = ntohs(addr.sin_port);
    HttpResponse r = Run({.url = "http://127.0.0.1:" + std::to_string(freePort) + "/"});
    EXPECT_FALSE(r.transportOk);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(Engine_Http, RefusedUrlsFailAtTheNextPollWithoutSending) {
    LogCapture log;
    int calls = 0;
    HttpResponse got;
    client.Send({.url = "http://example.com/api/ranking/set"}, [&](const HttpResponse& r) {
        ++calls;
        got = r;
    });
    // Even a refusal known at once is not reported from inside Send, so a caller can finish its
    // own bookkeeping before the callback runs.
    EXPECT_EQ(calls, 0);
    client.Poll();
    // A second poll, to show that the refusal is delivered once.
    client.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got.transportOk);
    EXPECT_NE(got.error.find("loopback"), std::string::npos) << got.error;
    EXPECT_TRUE(log.ErrorMentions("example.com"));

    HttpResponse ftp = Run({.url = "ftp://127.0.0.1/"});
    EXPECT_NE(ftp.error.find("only http and https"), std::string::npos) << ftp.error;
}

TEST_F(Engine_Http, CancelCallsBackOnceAtOnce) {
    int calls = 0;
    HttpResponse got;
    HttpRequestId id = client.Send({.url = Url("/slow")}, [&](const HttpResponse& r) {
        ++calls;
        got = r;
    });
    client.Poll();
    // The callback runs inside Cancel, before it returns, which is why the count is checked
    // without another Poll.
    EXPECT_TRUE(client.Cancel(id));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got.error, "cancelled");
    EXPECT_FALSE(got.transportOk);
    // The id is spent after the first cancel, so a second one reports false and calls nothing.
    EXPECT_FALSE(client.Cancel(id));
    for (int i = 0; i < 5; ++i) client.Poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(Engine_Http, CallbacksMaySendTheNextRequest) {
    std::vector<std::string> bodies;
    client.Send({.url = Url("/echo?q=one")}, [&](const HttpResponse& first) {
        bodies.push_back(first.body);
        // Send is entered here while Poll is still delivering the first response, so the client's
        // list of requests must tolerate growing at that point.
        client.Send({.url = Url("/echo?q=two")}, [&](const HttpResponse& second) { bodies.push_back(second.body); });
    });
    ASSERT_TRUE(PollUntil([&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"one", "two"}));
}

TEST(Engine_HttpUrl, OnlyLoopbackMayUsePlainHttp) {
    for (const char* ok : {"http://127.0.0.1:8080/", "http://127.5.6.7/", "http://localhost/x", "http://LOCALHOST:1/",
                           "http://[::1]:8080/", "https://example.com/", "HTTPS://example.com"})
        EXPECT_TRUE(IsAllowedHttpUrl(ok)) << ok;
    for (const char* bad :
         {"http://example.com/", "http://127.0.0.1.example.com/", "http://10.0.0.1/", "http://128.0.0.1/",
          "http://[::2]/", "ftp://127.0.0.1/", "file:///etc/passwd", "not a url", ""}) {
        std::string why;
        EXPECT_FALSE(IsAllowedHttpUrl(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(Engine_HttpUrl, PercentEncoding) {
    EXPECT_EQ(UrlEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(UrlEncode("a&b=c"), "a%26b%3Dc");
    // A space becomes %20, not the `+` of form encoding, and a real `+` is escaped so that it
    // cannot be read as a space.
    EXPECT_EQ(UrlEncode("a b+c/d?%"), "a%20b%2Bc%2Fd%3F%25");
    // Escaping works on UTF-8 bytes: each of the two characters takes three.
    EXPECT_EQ(UrlEncode("日本"), "%E6%97%A5%E6%9C%AC");
    // Keys are encoded like values, and an empty value keeps its `=`.
    EXPECT_EQ(BuildQuery({{"name", "a&b"}, {"x y", ""}}), "name=a%26b&x%20y=");
    EXPECT_EQ(BuildQuery({}), "");
}

}  // namespace
}  // namespace eng
