#pragma once
#include "engine/base/Value.h"

#include <string>
#include <string_view>

namespace engine {

/// Deepest container nesting a property list may have; deeper input is rejected, never recursed into.
inline constexpr int kMaxPlistDepth = 256;

/// Reads an XML property list asset (found through FileUtils) whose root is a dictionary. A missing,
/// malformed or non-dictionary file gives an empty map and one log line naming it.
ValueMap readPlistDictionary(const std::string& assetName);

/// Parses XML property-list text into a Value; on failure returns a None value, logs one line and sets
/// *ok (when given) to false.
Value parsePlist(std::string_view xml, bool* ok = nullptr);

/// Writes a dictionary as XML property-list text; None values are left out. "" when nesting is too deep.
std::string writePlist(const ValueMap& dict);

} // namespace engine
