#pragma once
// How much of an image is drawn light: the top bar's values and date are light figures on dark
// chips, with their icons, changes and borders in colour.

#include <QImage>

#include <algorithm>

namespace dravik::test {

/// The pixels whose every channel is above 110.
inline int lightPixels(const QImage& image) {
  int light = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb px = image.pixel(x, y);
      light += std::min({qRed(px), qGreen(px), qBlue(px)}) > 110;
    }
  return light;
}

}  // namespace dravik::test
