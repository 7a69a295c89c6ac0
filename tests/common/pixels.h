// Pictures of widgets compared pixel by pixel.
#pragma once

#include <QImage>

#include <algorithm>

namespace tolvane::tests {

// How many pixels differ between two pictures (every pixel when their sizes
// differ), premultiplied colour and alpha compared exactly.
inline int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            differing += l[x] != r[x] ? 1 : 0;
    }
    return differing;
}

} // namespace tolvane::tests
