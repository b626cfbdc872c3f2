#include "services/report/reportfields.h"

#include "services/sysinfo.h"
#include "base/bkhandle.h"
#include "base/bkpath.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace {

// The product's keys are read where a 32-bit build of the product writes them.
constexpr REGSAM kReadAccess = KEY_READ | KEY_WOW64_32KEY;

BkWin::CBkRegKey OpenUserKey(const wchar_t* subKey)
{
    BkWin::CBkRegKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, subKey, 0, kReadAccess, key.put()) != ERROR_SUCCESS)
        key.reset();
    return key;
}

// The first query has no buffer and yields only type and size in bytes. The second checks the type
// again because the value may change in between; data that outgrew the buffer makes it fail.
bool ReadString(HKEY key, const wchar_t* name, std::wstring& value)
{
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return false;
    // Room for a terminator the stored data may lack.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    // Data that grew into the spare character would otherwise leave no terminator for the
    // assignment below, which stops at the first null.
    buffer.back() = L'\0';
    value = buffer.data();
    return true;
}

bool ReadDword(HKEY key, const wchar_t* name, DWORD& value)
{
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof(data);
    // Wider data fails the query itself, narrower data the size check.
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(data))
        return false;
    value = data;
    return true;
}

}  // namespace

std::wstring ClientTimeText(int64_t seconds)
{
    return std::to_wstring(static_cast<int32_t>(static_cast<uint32_t>(seconds & 0xffffffff)));
}

CommonFields CollectCommonFields()
{
    CommonFields fields;
    if (BkWin::CBkRegKey key = OpenUserKey(L"software\\vantor")) {
        std::wstring userid;
        if (ReadString(key.get(), L"userid", userid))
            fields.userid = userid;
    }
    if (BkWin::CBkRegKey key = OpenUserKey(L"software\\vantor\\setup")) {
        DWORD value = 0;
        if (ReadDword(key.get(), L"eid1", value))
            fields.eid1 = std::to_wstring(value);
        if (ReadDword(key.get(), L"eid2", value))
            fields.eid2 = std::to_wstring(value);
        if (ReadDword(key.get(), L"installtime", value))
            fields.installtime = std::to_wstring(value);
    }
    const std::wstring product = BkWin::BkGetProgramDir() + L"\\data\\product.dat";
    if (BkWin::BkIsExistingFile(product))
        fields.iid = std::to_wstring(static_cast<int>(::GetPrivateProfileIntW(L"common", L"iid", 200, product.c_str())));

    fields.clienttime = ClientTimeText(KTime().Seconds());
    fields.osver = std::to_wstring(GetOsCode());
    return fields;
}
