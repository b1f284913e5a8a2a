#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueMap = std::map<std::string, Value>;
using ValueVector = std::vector<Value>;

/// A dynamically typed value as read from property lists: none, text, integer, real, boolean, dictionary
/// or array. Conversions are lenient, as property lists written by hand often mix "1" and 1.
class Value {
public:
    enum class Type { None, String, Integer, Real, Boolean, Map, Vector };

    Value() = default;
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(int i) : v_(static_cast<int64_t>(i)) {}
    Value(int64_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(bool b) : v_(b) {}
    Value(ValueMap m) : v_(std::make_shared<ValueMap>(std::move(m))) {}
    Value(ValueVector v) : v_(std::make_shared<ValueVector>(std::move(v))) {}

    Type getType() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return getType() == Type::None; }

    /// Text form: numbers are printed, booleans are "true"/"false", containers give "".
    std::string asString() const;
    /// Whole-number form; values beyond int saturate at INT_MIN/INT_MAX, and not-a-number reads 0.
    int asInt() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    bool asBool() const;
    /// The dictionary; an empty one for every other type.
    const ValueMap& asValueMap() const;
    /// The array; an empty one for every other type.
    const ValueVector& asValueVector() const;

private:
    std::variant<std::monostate, std::string, int64_t, double, bool, std::shared_ptr<ValueMap>,
                 std::shared_ptr<ValueVector>>
        v_;
};

/// Looks a key up in a dictionary; a None value when absent.
const Value& valueAt(const ValueMap& m, const std::string& key);

} // namespace engine
