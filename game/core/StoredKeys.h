#pragma once
#include <array>
#include <string_view>

// Every key the game keeps in the key-value store. One store, global to the game.
inline constexpr const char* kKeyOpenGameCount = "OpenGameCount";
inline constexpr const char* kKeyIsPlayAnimation = "isPlayAnimation";
inline constexpr const char* kKeyFirstGameScene = "FIRSTGAMESCENE";
inline constexpr const char* kKeyNewGuide = "NEWGUIDE";
inline constexpr const char* kKeyTopScore = "TOPSCORE";
inline constexpr const char* kKeyCollision = "COLLISION";
inline constexpr const char* kKeyDeathCount = "DEATH_COUNT";
inline constexpr const char* kKeyAllScoreAdd = "ALL_SCORE_ADD";
inline constexpr const char* kKeyFileShare = "File_Share";
inline constexpr const char* kKeyShowRateDay = "ShowRateDay";
inline constexpr const char* kKeyPlaySounds = "PlaySounds";
inline constexpr const char* kKeyPlayBackground = "PlayBackground";
inline constexpr const char* kKeyFileChristmas = "File_Christmas";

/// How a stored key is typed, and what it reads as before it was ever written.
struct StoredKey {
    enum class Type { Int, Bool, String };
    const char* name;
    Type type;
    bool boolDefault; ///< for Bool keys; Int keys default to 0, String keys to ""
};

/// The whole catalogue, in a fixed order (the state dump walks it).
inline constexpr std::array<StoredKey, 13> kStoredKeys{{
    {kKeyOpenGameCount, StoredKey::Type::Int, false},
    {kKeyIsPlayAnimation, StoredKey::Type::Bool, true},
    {kKeyFirstGameScene, StoredKey::Type::Int, false},
    {kKeyNewGuide, StoredKey::Type::Int, false},
    {kKeyTopScore, StoredKey::Type::Int, false},
    {kKeyCollision, StoredKey::Type::Int, false},
    {kKeyDeathCount, StoredKey::Type::Int, false},
    {kKeyAllScoreAdd, StoredKey::Type::Int, false},
    {kKeyFileShare, StoredKey::Type::Int, false},
    {kKeyShowRateDay, StoredKey::Type::String, false},
    {kKeyPlaySounds, StoredKey::Type::Bool, true},
    {kKeyPlayBackground, StoredKey::Type::Bool, true},
    {kKeyFileChristmas, StoredKey::Type::Int, false},
}};
