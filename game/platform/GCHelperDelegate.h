#pragma once
#include "engine/base/Value.h"

#include <json/value.h>

/// Receives the match callbacks of the Java part's multiplayer service.
class GCHelperDelegate {
public:
    virtual ~GCHelperDelegate() = default;
    /// The match is over; the bridge forgets the delegate right after this call.
    virtual void matchEnded() = 0;
    /// A player lookup finished; the dictionary holds the texts "playerid" and "alias".
    virtual void lookupPlayersOver(const engine::ValueMap& player) = 0;
    /// A real-time message arrived, already parsed.
    virtual void onRealTimeMessageReceived(const Json::Value& message) = 0;
};
