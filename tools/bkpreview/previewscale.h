// `--scale`: a display-scaling settings file of the framework's own format,
// written for this process alone, that forces the chosen factor.
#pragma once

#include <string>

namespace BkPreview {

class CPreviewScale {
public:
    CPreviewScale() = default;
    ~CPreviewScale();
    CPreviewScale(const CPreviewScale&) = delete;
    CPreviewScale& operator=(const CPreviewScale&) = delete;

    // Writes the settings file into the temporary directory and hands it to
    // the DPI settings; must run before anything asks for the scale.
    bool Apply(double scale, std::wstring& error);

private:
    std::wstring m_path;  // deleted again at exit
};

}  // namespace BkPreview
