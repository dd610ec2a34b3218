/*
 * Runs the HTTP service's GET and POST routines against a real httplib server on a loopback port
 * and checks the request as sent, the record as filled and the text of a failure. SetUp starts the
 * server on its own thread and points the rankingServerUrl setting at it. A test hands a request
 * routine to Run, which wraps it in Capture and steps the world until the request ends. The slow
 * handler waits on a flag shared with the test thread, so that flag is guarded by the mutex.
 * TearDown raises it before stopping the server, then restores the settings.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "CapturedLog.h"
#include "app/RunState.h"
#include "core/World.h"
#include "foundation/support/HttpService.h"
#include "foundation/support/Loggeer.h"
#include "platform/Settings.h"

namespace {

// What the stand-in server saw, sent back as JSON.
struct Echo {
    std::string target;
    std::string contentType;
    int fields = 0;
    std::string name;
    std::string q;
};

// An absent member falls back to its default instead of throwing, so a wrong request shows up as a
// failed comparison in the test.
void from_json(const eng::Json& j, Echo& e) {
    e.target = j.value("target", "");
    e.contentType = j.value("contentType", "");
    e.fields = j.value("fields", 0);
    e.name = j.value("name", "");
    e.q = j.value("q", "");
}

// A reply record as strict as the ranking screen's: one bool.
struct Result {
    bool result = false;
};

// Throws when the member is absent, when the JSON is not an object, or when the value is not a
// bool. The array and "yes" replies below rely on this to become failures.
void from_json(const eng::Json& j, Result& r) { j.at("result").get_to(r.result); }

struct Host : eng::Component {};

// Awaits a request; its failure text, or "" when it succeeded.
eng::Routine Capture(eng::Routine request, std::string& error, bool& done) {
    try {
        // A failure inside the request is rethrown here, so the await has to sit within the try.
        co_await request;
    } catch (const HttpServiceError& e) {
        error = e.what();
    }
    // Reached after success and after an HttpServiceError alike; an exception of another type
    // would skip it.
    done = true;
}

// A loopback server standing in for the ranking service.
class Foundation_Http : public ::testing::Test {
protected:
    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(&world);
        // target is the raw request line with its escapes, while params holds decoded values.
        // httplib also puts the fields of a urlencoded body into params, so one handler serves
        // both GET and POST.
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            eng::Json j;
            j["target"] = req.target;
            j["contentType"] = req.get_header_value("Content-Type");
            j["fields"] = req.params.size();
            j["name"] = req.get_param_value("name");
            j["q"] = req.get_param_value("q");
            res.set_content(j.dump(), "application/json");
        };
        server.Get("/api/echo", echo);
        server.Post("/api/ranking/set", echo);
        server.Get("/api/result", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"result": true, "rank": 3})", "application/json");
        });
        // Status 200 with a body that is not JSON, so the failure has to come from parsing.
        server.Get("/api/html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>maintenance</html>", "text/html");
        });
        // Valid JSON of the wrong shape: parsing succeeds and filling the record fails.
        server.Get("/api/list", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("[true]", "application/json");
        });
        server.Get("/api/text-result", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"result": "yes"})", "application/json");
        });
        server.Get("/api/slow", [this](const httplib::Request&, httplib::Response& res) {
            // The wait gives up the lock while it sleeps. Its predicate covers spurious wake-ups
            // and a release that was set before the wait began.
            std::unique_lock lock(mutex);
            // Bounded, so a broken client cannot hang the run.
            released.wait_for(lock, std::chrono::seconds(10), [this] { return release; });
            res.set_content(R"({"result": true})", "application/json");
        });
        // Each connection serves one request and is then closed, so no idle connection keeps a
        // worker thread busy at shutdown.
        server.set_keep_alive_max_count(1);
        // The system picks a free port. Binding happens before the thread starts, so the port is
        // known when the URL is built.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // SetUp waits until the server is running, because stop() has no effect on a server that
        // has not started and the join in TearDown would then never return.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
        // The settings outlive the fixture, so their values are kept here for TearDown to put
        // back.
        keptUrl = eng::GameSettings().GetString("rankingServerUrl");
        keptTimeout = eng::GameSettings().GetDouble("httpTotalTimeoutSeconds");
        eng::GameSettings().Set("rankingServerUrl", "http://127.0.0.1:" + std::to_string(port) + "/");
    }
    void TearDown() override {
        {
            // Setting the flag under the lock closes the gap between the handler's check and its
            // sleep, where a notification would be lost.
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        // Stopping makes listen_after_bind return, which lets the join finish. A slow handler
        // still waiting would hold that up, hence the release first.
        server.stop();
        thread.join();
        eng::GameSettings().Set("rankingServerUrl", keptUrl);
        eng::GameSettings().Set("httpTotalTimeoutSeconds", static_cast<int64_t>(keptTimeout));
        RunState::Reset();
    }

    // Steps frames until the request ends; its failure text, or "".
    std::string Run(eng::Routine request) {
        std::string error;
        bool done = false;
        host->StartRoutine(Capture(std::move(request), error, done));
        // Twenty seconds is longer than the ten that /api/slow can hold a reply, so a missing
        // timeout shows up as a wrong result and not as a request that never ended.
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < limit) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(done) << "the request never ended";
        return error;
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    // Searches for a substring because stored lines begin with a number such as "#1# ".
    bool Logged(const std::string& text) const {
        for (const auto& line : Loggeer::logList)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    CapturedLog log;
    // Declared before host, whose initializer uses it, and after log, which therefore outlives the
    // world.
    eng::World world;
    Host* host = world.CreateObject("Host")->AddComponent<Host>();
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::string keptUrl;
    double keptTimeout = 30;
};

TEST_F(Foundation_Http, AGetWithoutParametersHasNoQuestionMark) {
    Echo echo;
    EXPECT_EQ(Run(HttpService::Get("api/echo", {}, echo)), "");
    EXPECT_EQ(echo.target, "/api/echo");
    EXPECT_TRUE(Logged("<color=red>Get request " + Base() + "api/echo</color>"));
}

TEST_F(Foundation_Http, QueryValuesArePercentEncoded) {
    Echo echo;
    EXPECT_EQ(Run(HttpService::Get("api/echo", {{"q", "a b&c=d"}, {"name", "鬼"}}, echo)), "");
    // A space becomes %20 rather than a plus, & and = inside a value become %26 and %3D, and 鬼
    // becomes its three UTF-8 bytes. The parameters keep the order of the list.
    EXPECT_EQ(echo.target, "/api/echo?q=a%20b%26c%3Dd&name=%E9%AC%BC");
    EXPECT_EQ(echo.q, "a b&c=d");
    EXPECT_EQ(echo.name, "鬼");
    EXPECT_EQ(echo.fields, 2);
}

// A player's name must not smuggle fields into the ranking post.
TEST_F(Foundation_Http, AFormValueWithAmpersandAndEqualsArrivesAsOneField) {
    Echo echo;
    EXPECT_EQ(
        Run(HttpService::Post(
            "api/ranking/set",
            {{"name", "a&b=c"}, {"clear_stage_level", "12"}, {"clear_star_count", "30"}, {"ending_count", "0"}}, echo)),
        "");
    EXPECT_EQ(echo.name, "a&b=c");
    // Sent unescaped, "a&b=c" would split into name=a and b=c and make five fields.
    EXPECT_EQ(echo.fields, 4);
    EXPECT_EQ(echo.target, "/api/ranking/set") << "the fields travel in the body";
    EXPECT_EQ(echo.contentType, "application/x-www-form-urlencoded");
    EXPECT_TRUE(Logged("<color=red>Post request " + Base() + "api/ranking/set</color>"));
}

TEST_F(Foundation_Http, AReplyFillsTheRecordByFieldName) {
    Result result;
    EXPECT_EQ(Run(HttpService::Get("api/result", {}, result)), "") << "an extra member is fine";
    EXPECT_TRUE(result.result);
}

TEST_F(Foundation_Http, FailuresEndTheRoutineWithTheFailureText) {
    struct Case {
        std::string path;
        std::string expected;  // the whole text, or its start when it ends in "("
    };
    const Case cases[] = {
        {"api/missing", "通信に失敗しました。(HTTP/1.1 404 Not Found)"},
        {"api/html", "通信に失敗しました。("},
        {"api/list", "通信に失敗しました。("},
        {"api/text-result", "通信に失敗しました。("},
    };
    for (const Case& c : cases) {
        Result result;
        const std::string error = Run(HttpService::Get(c.path, {}, result));
        // The last character of the expected text picks the comparison: the 404 text is matched
        // whole, while the others end in "(" and are matched as a prefix, leaving the detail open.
        if (c.expected.back() == ')')
            EXPECT_EQ(error, c.expected) << c.path;
        else
            EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.path << ": " << error;
        EXPECT_EQ(error.back(), ')') << c.path;
        EXPECT_FALSE(result.result) << c.path << ": no record of defaults passed off as a reply";
    }
    EXPECT_EQ(log.ErrorsWith("通信に失敗しました。"), 4);
}

TEST_F(Foundation_Http, AHungServerTimesOut) {
    // One second is far below the slow handler's ten, so the client's limit must end the request
    // before the successful reply arrives.
    eng::GameSettings().Set("httpTotalTimeoutSeconds", 1);
    Result result;
    const std::string error = Run(HttpService::Get("api/slow", {}, result));
    EXPECT_EQ(error.rfind("通信に失敗しました。(", 0), 0u) << error;
    EXPECT_FALSE(result.result);
}

TEST_F(Foundation_Http, PlainHttpGoesToLoopbackOnly) {
    // The same path succeeds against the loopback server, so the changed base URL is what makes
    // this request fail.
    eng::GameSettings().Set("rankingServerUrl", std::string("http://ranking.example.com/"));
    Result result;
    const std::string error = Run(HttpService::Get("api/result", {}, result));
    EXPECT_EQ(error.rfind("通信に失敗しました。(", 0), 0u) << error;
}

}  // namespace
