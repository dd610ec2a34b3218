#pragma once
#include <stdexcept>
#include <string>

#include "core/Component.h"
#include "core/Routine.h"
#include "platform/Http.h"
#include "platform/Json.h"

// How a request to the ranking service failed; what() is the text the game logs.
class HttpServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Simple requests to the ranking web service, replies read as JSON records. Both requests are
// routines: the caller awaits one with a record of its own to fill, and a failure ends the
// routine with an HttpServiceError ("通信に失敗しました。(...)"), which reaches the awaiting routine.
//
//   ResponseResault reply;
//   co_await HttpService::Post("api/ranking/set", {{"name", name}, ...}, reply);
class HttpService : public eng::Component {
public:
    using RequestParams = eng::HttpFields;

    // The service's base address with a trailing "/" (the "rankingServerUrl" setting).
    static std::string SERVER_URL();
    // "通信に失敗しました。(" + reason + ")".
    static std::string FailureText(const std::string& reason);

    // A form POST (fields percent-encoded) to SERVER_URL + url; the reply fills `reply`.
    template <typename T>
    static eng::Routine Post(std::string url, RequestParams requestParams, T& reply) {
        eng::Json body;
        co_await Request(eng::HttpMethod::Post, std::move(url), std::move(requestParams), body);
        reply = ReadReply<T>(body);
    }
    // A GET of SERVER_URL + url, with "?" and the percent-encoded query only when there are
    // parameters.
    template <typename T>
    static eng::Routine Get(std::string url, RequestParams requestParams, T& reply) {
        eng::Json body;
        co_await Request(eng::HttpMethod::Get, std::move(url), std::move(requestParams), body);
        reply = ReadReply<T>(body);
    }

    // Sends and waits, polling the transfer once a frame; a JSON object reply lands in `body`.
    // Connect and total time-outs come from settings.
    static eng::Routine Request(eng::HttpMethod method, std::string url, RequestParams requestParams, eng::Json& body);

private:
    // Fields by name; a reply of another form is a failure, not a record of defaults.
    template <typename T>
    static T ReadReply(const eng::Json& body) {
        try {
            return body.get<T>();
        } catch (const eng::Json::exception& e) {
            throw Failed(std::string("unexpected reply: ") + e.what());
        }
    }
    // Logs the failure and makes its error.
    static HttpServiceError Failed(const std::string& reason);
};
