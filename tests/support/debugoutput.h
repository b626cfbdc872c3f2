// Collects what OutputDebugStringA writes in this process while an instance
// lives: the call raises DBG_PRINTEXCEPTION_C, which a vectored handler sees
// before the debugger would.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace BkWin {
namespace test {

class DebugOutputCapture {
public:
    DebugOutputCapture() : m_handler(::AddVectoredExceptionHandler(1, &Handler)) { Lines().clear(); }
    ~DebugOutputCapture() { ::RemoveVectoredExceptionHandler(m_handler); }
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    static LONG CALLBACK Handler(EXCEPTION_POINTERS* info)
    {
        const EXCEPTION_RECORD* record = info->ExceptionRecord;
        if (record->ExceptionCode == DBG_PRINTEXCEPTION_C && record->NumberParameters >= 2)
            Lines().emplace_back(reinterpret_cast<const char*>(record->ExceptionInformation[1]));
        return EXCEPTION_CONTINUE_SEARCH;
    }
    void* m_handler;
};

}  // namespace test
}  // namespace BkWin
