#include "ui/resources/bkgdiplus.h"

namespace BkWin {

namespace {

// Started on first use; a function-local static is destroyed after every
// object constructed later, so everything holding GDI+ objects that calls
// BkGdiPlusStartup() in its constructor is gone before GDI+ shuts down.
class GdiPlusSession {
public:
    GdiPlusSession()
    {
        Gdiplus::GdiplusStartupInput input;  // version 1, no callback, thread kept, codecs allowed
        m_started = Gdiplus::GdiplusStartup(&m_token, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiPlusSession()
    {
        if (m_started)
            Gdiplus::GdiplusShutdown(m_token);
    }
    GdiPlusSession(const GdiPlusSession&) = delete;
    GdiPlusSession& operator=(const GdiPlusSession&) = delete;
    bool Started() const noexcept { return m_started; }

private:
    ULONG_PTR m_token = 0;
    bool m_started = false;
};

}  // namespace

bool BkGdiPlusStartup()
{
    static GdiPlusSession session;
    return session.Started();
}

}  // namespace BkWin
