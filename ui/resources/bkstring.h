// The string table: numeric id to wide text, from XML document 60002.
#pragma once

#include <windows.h>

#include <string>

namespace BkWin {

class BkString {
public:
    // Clears the table and reads every document under id 60002; true when at
    // least one document was found.
    static bool LoadStrings();
    // The text of the entry, or null when no document defines the id. Valid
    // until the table is reloaded.
    static const std::wstring* Get(UINT id);

    // Reads one string document into the table (first definition of an id
    // wins); false when it does not parse or its root is not "string".
    static bool ReadDocument(const std::string& xml);
    static void Clear();
};

}  // namespace BkWin
