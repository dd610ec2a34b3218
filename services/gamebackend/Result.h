#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gamebackend {

// What went wrong, as a hosted service would classify it. "NotFound" must stay apart from the
// rest: callers treat a missing record differently from a failure.
enum class ErrorKind {
    BadRequest,
    Unauthorized,
    NotFound,
    Conflict,
    Insufficient,
    Overflow,
    Internal,
    Unavailable,
    // Too many failed sign-ins: this account waits before it may try again.
    Throttled,
};

std::string_view ToString(ErrorKind kind);

struct ErrorDetail {
    std::string component;
    std::string message;
};

// Texts never carry passwords, tokens, receipts or key material: callers log and show them.
struct Error {
    ErrorKind kind = ErrorKind::Internal;
    std::string message;
    std::vector<ErrorDetail> details;

    bool IsNotFound() const { return kind == ErrorKind::NotFound; }
    // "Kind: message [component: message, ...]".
    std::string FullText() const;
};

Error MakeError(ErrorKind kind, std::string message, std::string component = {}, std::string detail = {});

struct Empty {};

// The result record of one call: exactly one of result and error is set.
template <class T>
struct Result {
    std::optional<T> result;
    std::optional<Error> error;

    static Result Ok(T value) { return Result{std::move(value), std::nullopt}; }
    static Result Fail(Error e) { return Result{std::nullopt, std::move(e)}; }

    bool IsOk() const { return result.has_value(); }
    bool IsNotFound() const { return error && error->IsNotFound(); }
};

}  // namespace gamebackend
