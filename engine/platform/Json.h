#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::json;
// Where member order is part of a format (the save file), keep insertion order.
using OrderedJson = nlohmann::ordered_json;

// nullopt on malformed text, with the parser's reason in `error` when given; never throws.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);
std::optional<OrderedJson> ParseOrderedJson(std::string_view text, std::string* error = nullptr);

}  // namespace eng
