/*
 * Holds one process-wide, non-owning pointer; setting a source replaces the one before it.
 */
#include "ui/resources/bkresoverride.h"

namespace BkWin {

namespace {

IBkResOverride* g_override = nullptr;

}  // namespace

void BkResSetOverride(IBkResOverride* source) noexcept
{
    g_override = source;
}

IBkResOverride* BkResGetOverride() noexcept
{
    return g_override;
}

}  // namespace BkWin
