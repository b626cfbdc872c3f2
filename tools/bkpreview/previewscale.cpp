#include "tools/bkpreview/previewscale.h"

#include <windows.h>

#include <cmath>
#include <cstdio>

#include "base/bkpath.h"
#include "ui/resources/bkdpiconfig.h"

namespace BkPreview {

CPreviewScale::~CPreviewScale()
{
    if (!m_path.empty())
        ::DeleteFileW(m_path.c_str());
}

bool CPreviewScale::Apply(double scale, std::wstring& error)
{
    wchar_t directory[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, directory);
    if (length == 0 || length > MAX_PATH) {
        error = L"no temporary directory for the scale settings";
        return false;
    }
    m_path = std::wstring(directory) + L"bkpreview-" + std::to_wstring(::GetCurrentProcessId()) + L"-dpi.ini";

    // Debug mode replaces the measured DPI for a listed program; the rate
    // list holds the factor itself so that it is not snapped to a lower one.
    // Rounding the DPI up keeps the ratio at or above the factor.
    const int dpi = static_cast<int>(std::ceil(scale * 96.0 - 1e-9));
    wchar_t rates[64];
    std::swprintf(rates, 64, L"1.0|%.4g", scale);
    const std::wstring program = BkWin::BkGetExeBaseName();
    const wchar_t* section = L"basesetting";
    const bool written = ::WritePrivateProfileStringW(section, L"switch", L"1", m_path.c_str()) &&
                         ::WritePrivateProfileStringW(section, L"mode", L"2", m_path.c_str()) &&
                         ::WritePrivateProfileStringW(section, L"debug", L"1", m_path.c_str()) &&
                         ::WritePrivateProfileStringW(section, L"debugdpi", std::to_wstring(dpi).c_str(),
                                                      m_path.c_str()) &&
                         ::WritePrivateProfileStringW(section, L"supportrate", rates, m_path.c_str()) &&
                         ::WritePrivateProfileStringW(section, L"supportprocess", program.c_str(), m_path.c_str());
    // Flushes the profile cache, so the reads below see the file.
    ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, m_path.c_str());
    if (!written) {
        error = m_path + L": cannot write the scale settings";
        return false;
    }
    BkWin::BkDpiConfig::UseSettingsFile(m_path);
    return true;
}

}  // namespace BkPreview
