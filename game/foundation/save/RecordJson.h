#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/support/Loggeer.h"
#include "platform/Json.h"

// Saved records are plain structs written as one JSON object, members in declaration order.
// Reading fills the members present by name and leaves the rest at the record's defaults.
namespace RecordJson {

namespace detail {
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
bool Fits(const eng::OrderedJson& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v.is_boolean();
    } else if constexpr (std::is_integral_v<T>) {
        return v.is_number_integer();
    } else if constexpr (std::is_floating_point_v<T>) {
        return v.is_number();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v.is_string();
    } else if constexpr (IsVector<T>::value) {
        if (!v.is_array()) return false;
        for (const auto& e : v)
            if (!Fits<typename T::value_type>(e)) return false;
        return true;
    } else {
        // A nested record: its own from_json reads what it finds.
        return v.is_object();
    }
}
}  // namespace detail

// One member into `field`. A member of the wrong type is logged and leaves the default, so one
// bad value does not cost the rest of the record.
template <typename T>
void Read(const eng::OrderedJson& j, std::string_view name, T& field) {
    if (!j.is_object()) return;
    auto it = j.find(std::string(name));
    if (it == j.end()) return;
    if (!detail::Fits<T>(*it)) {
        Loggeer::ErrorLog("saved record: member \"" + std::string(name) + "\" has the wrong type, default kept");
        return;
    }
    try {
        it->get_to(field);
    } catch (const nlohmann::json::exception&) {
        Loggeer::ErrorLog("saved record: member \"" + std::string(name) + "\" is out of range, default kept");
    }
}

// Compact text; invalid UTF-8 in a text is replaced rather than thrown.
inline std::string Dump(const eng::OrderedJson& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace RecordJson
