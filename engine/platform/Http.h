#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

enum class HttpMethod { Get, Post };

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // Sent as "name: value".
    HttpFields headers;
    // POST only; sent as is (BuildQuery makes a form body).
    std::string body;
    // 0 or less leaves libcurl's own limit.
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;
};

struct HttpResponse {
    // False when no complete reply arrived: refused URL, connect failure, time-out, cancel.
    bool transportOk = false;
    long status = 0;
    // The last status line received, e.g. "HTTP/1.1 404 Not Found".
    std::string statusLine;
    std::string body;
    // The transport error, or the status line when the status is 400 or more; empty otherwise.
    std::string error;
    bool Succeeded() const { return transportOk && status >= 200 && status < 400; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;
using HttpRequestId = uint64_t;

// Requests on libcurl's multi interface, advanced by Poll() once a frame: no thread of our own,
// and callbacks run on the caller's thread inside Poll() (or Cancel()).
//
// Every request ends with exactly one callback. Plain http:// is accepted only for loopback hosts
// (127.x.x.x, localhost, ::1); https:// for any host; anything else fails at the next Poll().
// Redirects are not followed. Destroying the client drops what is pending without callbacks.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequestId Send(HttpRequest request, HttpCallback callback);
    // Ends a pending request at once, its callback seeing transportOk false and error "cancelled".
    // False when the id is not pending (done, cancelled or unknown).
    bool Cancel(HttpRequestId id);
    void Poll();
    size_t PendingCount() const;

private:
    struct Transfer;
    void Finish(std::unique_ptr<Transfer> transfer);

    void* multi_ = nullptr;
    HttpRequestId nextId_ = 1;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> pending_;
    bool polling_ = false;
};

// Percent-encodes every byte except the unreserved A-Z a-z 0-9 - . _ ~ (upper-case hex).
std::string UrlEncode(std::string_view text);
// "n1=v1&n2=v2" with names and values percent-encoded: a query (without "?") or a form body.
std::string BuildQuery(const HttpFields& fields);
// Whether HttpClient would send to `url`; the reason in `why` when not.
bool IsAllowedHttpUrl(std::string_view url, std::string* why = nullptr);

}  // namespace eng
