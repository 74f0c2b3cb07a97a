#include <vitrel/render/gradient.h>

#include <cassert>

#include <vitrel/base/numeric.h>

namespace vitrel {

namespace {

std::uint8_t GradientChannel(double t, double s, double e) {
  const double v = (t * e + s) - (t * s);
  return static_cast<std::uint8_t>(RoundToInt(v));
}

}  // namespace

Color GradientColor(std::int32_t index, std::int32_t divisor, Color start, Color end) {
  assert(divisor != 0);
  const double t = static_cast<double>(index) / static_cast<double>(divisor);
  return Color::FromRgb(GradientChannel(t, start.Red(), end.Red()), GradientChannel(t, start.Green(), end.Green()),
                        GradientChannel(t, start.Blue(), end.Blue()));
}

}  // namespace vitrel
