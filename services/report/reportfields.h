// The fields every usage report carries besides the record's own: who and
// which installation (registry and product file), the product, the time and
// the operating system.
#pragma once

#include <cstdint>
#include <string>

struct CommonFields {
    std::wstring userid;              // HKCU "software\vantor" "userid"
    std::wstring eid1 = L"200";       // HKCU "software\vantor\setup" "eid1"
    std::wstring eid2 = L"1";         // same key, "eid2"
    std::wstring iid = L"200";        // "data\product.dat" [common] iid
    std::wstring productid = L"2";
    std::wstring clienttime;          // low 32 bits of the current time, signed
    std::wstring installtime = L"0";  // HKCU "software\vantor\setup" "installtime"
    std::wstring osver;               // the operating-system code
};

// "clienttime" for a time in seconds since 1970: its low 32 bits, signed.
std::wstring ClientTimeText(int64_t seconds);

// Collects the fields anew (registry in the 32-bit view, the product file in
// the program directory); missing or mistyped values keep their defaults.
CommonFields CollectCommonFields();
