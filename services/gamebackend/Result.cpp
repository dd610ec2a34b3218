/*
 * Gives error kinds and whole errors their text form and builds errors with at most one detail.
 */
#include "gamebackend/Result.h"

namespace gamebackend {

std::string_view ToString(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::BadRequest: return "BadRequest";
        case ErrorKind::Unauthorized: return "Unauthorized";
        case ErrorKind::NotFound: return "NotFound";
        case ErrorKind::Conflict: return "Conflict";
        case ErrorKind::Insufficient: return "Insufficient";
        case ErrorKind::Overflow: return "Overflow";
        case ErrorKind::Internal: return "Internal";
        case ErrorKind::Unavailable: return "Unavailable";
        case ErrorKind::Throttled: return "Throttled";
    }
    // A value outside the enumerators reads as Internal, which is also the default kind of an
    // Error.
    return "Internal";
}

// Conflict with message "used" and one detail gives "Conflict: used [receipt: recorded]"; without
// details the brackets are left out.
std::string Error::FullText() const {
    std::string text(ToString(kind));
    text += ": ";
    text += message;
    if (!details.empty()) {
        text += " [";
        for (size_t i = 0; i < details.size(); ++i) {
            if (i > 0) text += ", ";
            text += details[i].component + ": " + details[i].message;
        }
        text += "]";
    }
    return text;
}

// One non-empty part is enough to add the detail, so either its component or its message may be
// empty.
Error MakeError(ErrorKind kind, std::string message, std::string component, std::string detail) {
    Error e{kind, std::move(message), {}};
    if (!component.empty() || !detail.empty()) e.details.push_back({std::move(component), std::move(detail)});
    return e;
}

}  // namespace gamebackend
