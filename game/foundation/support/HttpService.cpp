/*
 * Carries one web request from parameters to a parsed JSON object. Request builds the address and
 * body, hands them to a shared client and polls it each frame until the callback marks the shared
 * Pending record done. A transport error, a bad status or a reply that is not a JSON object is
 * logged and thrown as an HttpServiceError.
 */
#include "foundation/support/HttpService.h"

#include <memory>
#include <utility>

#include "foundation/support/Loggeer.h"
#include "platform/Settings.h"

namespace {

// One client for the game's few requests; each waiting routine polls it once a frame.
eng::HttpClient& Client() {
    static eng::HttpClient client;
    return client;
}

struct Pending {
    eng::HttpRequestId id = 0;
    bool done = false;
    eng::HttpResponse response;
};

// A routine stopped mid-request (its object gone) cancels the transfer, so no reply arrives late.
struct CancelOnExit {
    std::shared_ptr<Pending> pending;
    ~CancelOnExit() {
        // After a reply, even a failed one, done is true and there is nothing left to cancel.
        if (!pending->done) Client().Cancel(pending->id);
    }
};

}  // namespace

std::string HttpService::SERVER_URL() {
    std::string url = eng::GameSettings().GetString("rankingServerUrl");
    // An unset address stays empty rather than turning into a lone "/".
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

std::string HttpService::FailureText(const std::string& reason) { return "通信に失敗しました。(" + reason + ")"; }

// Only builds and logs the error; the caller has to throw what it returns.
HttpServiceError HttpService::Failed(const std::string& reason) {
    std::string text = FailureText(reason);
    Loggeer::ErrorLog(text);
    return HttpServiceError(text);
}

// The url and parameters are taken by value because the routine outlives the call expression. body
// is a reference, so the caller must keep it alive until the routine ends.
eng::Routine HttpService::Request(eng::HttpMethod method, std::string url, RequestParams requestParams,
                                  eng::Json& body) {
    const bool post = method == eng::HttpMethod::Post;
    eng::HttpRequest request;
    request.method = method;
    request.url = SERVER_URL() + url;
    if (post) {
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        request.body = eng::BuildQuery(requestParams);
    } else if (!requestParams.empty()) {
        request.url += "?" + eng::BuildQuery(requestParams);
    }
    request.connectTimeoutSeconds = eng::GameSettings().GetDouble("httpConnectTimeoutSeconds", 10);
    request.totalTimeoutSeconds = eng::GameSettings().GetDouble("httpTotalTimeoutSeconds", 30);
    Loggeer::DebugLogTextRed((post ? "Post request " : "Get request ") + request.url);

    auto pending = std::make_shared<Pending>();
    // The callback holds its own share of the record, so it never writes into a destroyed routine
    // frame.
    pending->id = Client().Send(std::move(request), [pending](const eng::HttpResponse& response) {
        pending->response = response;
        pending->done = true;
    });
    CancelOnExit guard{pending};
    for (;;) {
        // Polling before the test lets a request that is already finished go on without waiting a
        // frame.
        Client().Poll();
        if (pending->done) break;
        co_await eng::NextFrame();
    }

    const eng::HttpResponse& response = pending->response;
    if (!response.Succeeded()) {
        // The reason is the first available of the transport error, the status line and a bare
        // code such as "HTTP 503".
        std::string reason = response.error;
        if (reason.empty())
            reason = response.statusLine.empty() ? "HTTP " + std::to_string(response.status) : response.statusLine;
        throw Failed(reason);
    }
    std::string why;
    auto json = eng::ParseJson(response.body, &why);
    if (!json) throw Failed("reply is not JSON: " + why);
    if (!json->is_object()) throw Failed("reply is not a JSON object");
    // Written only after every check has passed, so a failed request leaves the caller's body
    // untouched.
    body = std::move(*json);
}
