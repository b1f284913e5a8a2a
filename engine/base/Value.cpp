/*
 * Turns a dynamically typed value into the form a caller asks for. Each conversion switches on the
 * variant's active type before reading it, so std::get is reached only with the matching
 * alternative and a mismatch yields an empty or zero result instead of an exception. Numeric
 * results for int pass through the saturating helpers, and container access hands out references,
 * falling back to shared empty objects.
 */
#include "engine/base/Value.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
// Static storage lets the accessors below return a reference even when there is nothing to refer
// to.
const ValueMap kEmptyMap;
const ValueVector kEmptyVector;
const Value kNone;

// Numbers from files can lie outside int; saturating keeps the conversion defined and the sign right.
int saturatedInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int saturatedInt(double v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}
} // namespace

std::string Value::asString() const {
    switch (getType()) {
    case Type::String:
        return std::get<std::string>(v_);
    case Type::Integer:
        return std::to_string(std::get<int64_t>(v_));
    case Type::Real: {
        std::string s = std::to_string(std::get<double>(v_));
        // to_string pads with zeros; trim them so 0.5 reads "0.5".
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        // The point stops the trimming, so 100.000000 shrinks to "100." and then "100", keeping
        // its own zeros.
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    case Type::Boolean:
        return std::get<bool>(v_) ? "true" : "false";
    default:
        return {};
    }
}

int Value::asInt() const {
    switch (getType()) {
    case Type::String:
        // Parsing stops at the first character that does not fit: "12px" gives 12, "1.9" gives 1
        // and "abc" gives 0.
        return saturatedInt(std::strtoll(std::get<std::string>(v_).c_str(), nullptr, 10));
    case Type::Integer:
        return saturatedInt(static_cast<long long>(std::get<int64_t>(v_)));
    case Type::Real:
        return saturatedInt(std::get<double>(v_));
    case Type::Boolean:
        return std::get<bool>(v_) ? 1 : 0;
    default:
        return 0;
    }
}

double Value::asDouble() const {
    switch (getType()) {
    case Type::String:
        return std::strtod(std::get<std::string>(v_).c_str(), nullptr);
    case Type::Integer:
        return static_cast<double>(std::get<int64_t>(v_));
    case Type::Real:
        return std::get<double>(v_);
    case Type::Boolean:
        return std::get<bool>(v_) ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

bool Value::asBool() const {
    switch (getType()) {
    case Type::String: {
        const auto& s = std::get<std::string>(v_);
        return !(s.empty() || s == "0" || s == "false");
    }
    case Type::Integer:
        return std::get<int64_t>(v_) != 0;
    case Type::Real:
        return std::get<double>(v_) != 0.0;
    case Type::Boolean:
        return std::get<bool>(v_);
    default:
        return false;
    }
}

const ValueMap& Value::asValueMap() const {
    // Copies of a Value share this map, so the reference holds as long as one of them keeps it.
    if (getType() == Type::Map) return *std::get<std::shared_ptr<ValueMap>>(v_);
    return kEmptyMap;
}

const ValueVector& Value::asValueVector() const {
    if (getType() == Type::Vector) return *std::get<std::shared_ptr<ValueVector>>(v_);
    return kEmptyVector;
}

const Value& valueAt(const ValueMap& m, const std::string& key) {
    auto it = m.find(key);
    // A missing key gives a None value whose asValueMap() is empty, so nested lookups can be
    // chained without checks.
    return it == m.end() ? kNone : it->second;
}

} // namespace engine
