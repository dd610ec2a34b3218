/*
 * Parses text into either JSON type through one template, which turns the parser's exceptions into
 * an empty result.
 */
#include "platform/Json.h"

namespace eng {
namespace {

template <typename J>
std::optional<J> Parse(std::string_view text, std::string* error) {
    try {
        return J::parse(text);
    } catch (const std::exception& e) {
        // `error` is written on failure alone; success leaves it untouched.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) { return Parse<Json>(text, error); }

std::optional<OrderedJson> ParseOrderedJson(std::string_view text, std::string* error) {
    return Parse<OrderedJson>(text, error);
}

}  // namespace eng
