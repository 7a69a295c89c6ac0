// Pictures of widgets compared pixel by pixel.
#pragma once

#include "view/cell_images.h"

#include <QImage>
#include <QPixmapCache>
#include <QWidget>

#include <gtest/gtest.h>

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

// The widget with its cells copied from their kept looks (view/cell_images.h),
// drawn into the cache and then from it, is the widget drawn directly.
inline void expectCellImagesDrawnDirectly(QWidget& widget) {
    const auto drawn = [&widget](bool kept) {
        view::keepCellImages(kept);
        const QImage image = widget.grab().toImage();
        view::keepCellImages(true);
        return image;
    };
    QPixmapCache::clear();
    const QImage direct = drawn(false);
    ASSERT_FALSE(direct.isNull());
    EXPECT_EQ(differingPixels(drawn(true), direct), 0) << "drawn into the cache";
    EXPECT_EQ(differingPixels(drawn(true), direct), 0) << "copied from the cache";
}

} // namespace tolvane::tests
