#pragma once
#include "engine/base/Value.h"

#include <string>

/// The player-facing texts in the device's language, loaded once on first use.
class StringMgr {
public:
    static StringMgr* getInstance();

    /// True when the engine reports Chinese; asked afresh every time.
    static bool isChinese();
    /// The table file for the current device language.
    static const char* tableFile();

    /// The text for the key with "\n" written as two characters turned into line breaks; "" when the key
    /// or the whole table is missing.
    std::string getValue(const std::string& key) const;

    /// Loads the table of the current language again (tests switch the language between cases).
    void reload();

    /// Longest text a table entry may hold; the real ones are a line or two.
    static constexpr size_t kMaxTextBytes = 4096;
    /// Reads a string table: a longer text than kMaxTextBytes is left out (it reads as a missing key) and
    /// text that is not valid UTF-8 is kept (it shows replacement characters); each gets a log line naming
    /// the file and the key.
    static engine::ValueMap readTable(const std::string& file);

private:
    StringMgr();
    engine::ValueMap table_;
};
