/*
 * Runs HTTP requests on one libcurl multi handle. Send turns a request into a Transfer and puts it
 * in pending_; Poll drives the sockets, gathers what ended and passes it to Finish, which frees
 * the libcurl side before calling back. Requests that could not start wait in pending_ too, with a
 * null easy handle, so their callback also comes from Poll or Cancel. libcurl holds raw pointers
 * into a Transfer, so its easy handle must leave the multi handle before the Transfer is
 * destroyed.
 */
#include "platform/Http.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

#include "core/Log.h"

namespace eng {

// Everything one request needs until its callback. Lives on the heap because libcurl keeps the
// addresses of response, errorBuffer and the struct itself; moving the unique_ptr leaves them
// valid.
struct HttpClient::Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;  // null: refused before sending, fails at the next Poll
    curl_slist* headers = nullptr;
    HttpCallback callback;
    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first, as it still refers to the header list.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

// Runs for each piece of the body as it arrives. Returning a smaller count would make libcurl
// abort the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<HttpResponse*>(user)->body.append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        // After a "100 Continue" or a proxy's reply, the last status line is the one that counts.
        static_cast<HttpResponse*>(user)->statusLine = std::string(line);
    }
    return size * count;
}

long Millis(double seconds) { return seconds > 0 ? std::lround(seconds * 1000) : 0; }

bool IsLoopbackHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (host == "localhost") return true;
    // URLs write IPv6 hosts in brackets, which inet_pton does not take: "[::1]" becomes "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

// The lower-case scheme and the host of `url`, or false when libcurl cannot read it.
bool SplitUrl(std::string_view url, std::string& scheme, std::string& host) {
    CURLU* u = curl_url();
    if (!u) return false;
    // With flags 0 no scheme is guessed, so "localhost/x" fails here. Strings from curl_url_get
    // are ours to free, hence the copies below.
    bool ok = curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK;
    char* part = nullptr;
    if (ok && curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
        scheme = part;
        curl_free(part);
    } else {
        ok = false;
    }
    if (ok && curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = part;
        curl_free(part);
    } else {
        ok = false;
    }
    curl_url_cleanup(u);
    return ok;
}

bool Refuse(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

}  // namespace

bool IsAllowedHttpUrl(std::string_view url, std::string* why) {
    std::string scheme, host;
    if (!SplitUrl(url, scheme, host)) return Refuse(why, "malformed URL \"" + std::string(url) + "\"");
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme == "https") return true;
    if (scheme != "http") return Refuse(why, "only http and https URLs are allowed: \"" + std::string(url) + "\"");
    // Plain http would send player data in the clear; it is only for a server on this machine.
    if (!IsLoopbackHost(host))
        return Refuse(why, "http:// is only allowed for loopback hosts, use https: \"" + std::string(url) + "\"");
    return true;
}

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned keeps bytes from 0x80 up non-negative, for isalnum and as table indices. A space,
    // 0x20, gives the digits 2 and 0: "%20".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The fields {"a", "1&2"} and {"b", ""} give "a=1%262&b=". The '=' is added even for empty text,
// so a non-empty `out` means a field came before.
std::string BuildQuery(const HttpFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += UrlEncode(name) + "=" + UrlEncode(value);
    }
    return out;
}

HttpClient::HttpClient() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (!multi_) Log::Error("HTTP: libcurl multi handle could not be created");
}

HttpClient::~HttpClient() {
    // Detach, then free the easy handles, then the multi handle: the order libcurl asks for.
    for (auto& [id, t] : pending_)
        if (t->easy) curl_multi_remove_handle(Multi(multi_), t->easy);
    pending_.clear();
    if (multi_) curl_multi_cleanup(Multi(multi_));
}

HttpRequestId HttpClient::Send(HttpRequest request, HttpCallback callback) {
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->callback = std::move(callback);
    const HttpRequestId id = t->id;

    std::string why;
    if (!IsAllowedHttpUrl(request.url, &why)) {
        Log::Error("HTTP: " + why);
        t->response.error = why;
        // Parked rather than called back from here, so the caller has the id before its callback
        // runs.
        pending_.emplace(id, std::move(t));
        return id;
    }
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) {
        t->response.error = "HTTP: cannot start a request";
        Log::Error(t->response.error);
        pending_.emplace(id, std::move(t));
        return id;
    }
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(request.totalTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t->response);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t->response);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    std::string head = request.url.substr(0, 5);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (head == "http:") {
        // A proxy from the environment must not take a loopback request elsewhere.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    }
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes; without it the
        // copy would stop at the first NUL. A copy is needed because `request` is gone once Send
        // returns.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    for (const auto& [name, value] : request.headers)
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    // libcurl does not copy the list, so the Transfer keeps it until the easy handle is gone.
    if (t->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);

    if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        t->response.error = "HTTP: cannot queue the request";
        Log::Error(t->response.error);
        // With easy null, the next Poll reports this like a refused URL.
        curl_easy_cleanup(easy);
        t->easy = nullptr;
    }
    pending_.emplace(id, std::move(t));
    return id;
}

bool HttpClient::Cancel(HttpRequestId id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return false;
    // Out of pending_ before the callback, so cancelling the same id from inside it returns false
    // instead of ending the request twice.
    std::unique_ptr<Transfer> t = std::move(it->second);
    pending_.erase(it);
    if (t->easy) curl_multi_remove_handle(Multi(multi_), t->easy);
    t->response = HttpResponse{};
    t->response.error = "cancelled";
    Finish(std::move(t));
    return true;
}

void HttpClient::Poll() {
    if (polling_) return;
    polling_ = true;
    std::vector<std::unique_ptr<Transfer>> done;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second->easy) {
            ++it;
            continue;
        }
        done.push_back(std::move(it->second));
        it = pending_.erase(it);
    }
    if (multi_) {
        int running = 0;
        curl_multi_perform(Multi(multi_), &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Read before the handle is removed, which invalidates msg.
            CURLcode result = msg->data.result;
            curl_multi_remove_handle(Multi(multi_), msg->easy_handle);
            auto it = raw ? pending_.find(raw->id) : pending_.end();
            if (it == pending_.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            pending_.erase(it);
            HttpResponse& r = t->response;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
            r.transportOk = result == CURLE_OK;
            if (!r.transportOk) {
                r.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(result);
                r.body.clear();
            } else if (r.status >= 400) {
                // A 404 is still a completed transfer: transportOk stays true, the body is kept
                // and error holds the status line.
                r.error = r.statusLine.empty() ? "HTTP status " + std::to_string(r.status) : r.statusLine;
            }
            done.push_back(std::move(t));
        }
    }
    polling_ = false;
    // Callbacks last: they may send or cancel other requests.
    for (auto& t : done) Finish(std::move(t));
}

// Moves callback and response out and frees the Transfer first, so the callback runs with no
// libcurl handle of this request left and may itself call Send, Cancel or Poll.
void HttpClient::Finish(std::unique_ptr<Transfer> t) {
    HttpCallback callback = std::move(t->callback);
    HttpResponse response = std::move(t->response);
    t.reset();
    if (callback) callback(response);
}

size_t HttpClient::PendingCount() const { return pending_.size(); }

}  // namespace eng
