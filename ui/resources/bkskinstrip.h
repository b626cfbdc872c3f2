// The base of the skins that cut one image by the strip and nine-grid
// measures (`png`, `skinpng`, `skinjpg`).
#pragma once

#include <string>

#include "ui/resources/bkskin.h"
#include "ui/resources/bkskindraw.h"

namespace BkWin {

class CBkStripSkin : public CBkSkinBase {
public:
    // The common skin attributes, then the measures; -1 for any other.
    int SetAttribute(const std::string& name, const std::string& value, bool loading) override
    {
        const int handled = CBkSkinBase::SetAttribute(name, value, loading);
        if (handled >= 0)
            return handled;
        return m_geometry.SetAttribute(name, value) ? 0 : -1;
    }
    // CBkSkinBase:
    // A single image (no `subwidth`) has one state.
    bool IgnoreState() override { return m_geometry.subWidth == 0; }

protected:
    BkSkinGeometry m_geometry;
};

}  // namespace BkWin
