// Emptying the image pools, for a process whose resource override changed.
#include "ui/resources/bkimagepool.h"

namespace BkWin {

void BkPngPool::Reset() noexcept
{
    m_images.clear();
    m_dpiImages.clear();
    m_dpiRates.clear();
}

void BkJpgPool::Reset() noexcept
{
    m_images.clear();
}

void BkSkinPool::Reset() noexcept
{
    m_bitmaps.clear();
}

void BkResetImagePools() noexcept
{
    BkPngPool::Instance().Reset();
    BkJpgPool::Instance().Reset();
    BkSkinPool::Instance().Reset();
}

}  // namespace BkWin
