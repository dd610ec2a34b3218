#pragma once
#include <exception>
#include <string>
#include <utility>

#include "gamebackend/Result.h"

namespace gamebackend {

// Thrown inside an operation to refuse it; the operation's transaction rolls back and the error
// becomes its result record.
class ServiceError : public std::exception {
public:
    explicit ServiceError(Error error) : error_(std::move(error)) {}
    const char* what() const noexcept override { return error_.message.c_str(); }
    const Error& error() const { return error_; }

private:
    Error error_;
};

[[noreturn]] inline void Refuse(ErrorKind kind, std::string message, std::string component = {},
                                std::string detail = {}) {
    throw ServiceError(MakeError(kind, std::move(message), std::move(component), std::move(detail)));
}

}  // namespace gamebackend
