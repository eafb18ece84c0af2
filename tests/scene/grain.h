#pragma once
// How much neighbouring pixels differ on average: a picture's grain, where light and fog alone
// change smoothly. A textured surface has grain; a plain one has almost none.

#include <QImage>
#include <QRect>

#include <cstdlib>

namespace zel::test {

inline double Grain(const QImage& image, const QRect& area) {
    double sum = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x < area.right(); ++x) {
            sum += std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(x + 1, y)));
            ++n;
        }
    }
    return sum / n;
}

} // namespace zel::test
