#pragma once

namespace quench::adnet {

// A banner's size in density-independent pixels. A full-width banner takes the width of the
// screen and a height that suits it; its `width` reads 0.
struct AdSize {
  int width = 320;
  int height = 50;
  bool fullWidth = false;

  // The standard 320 x 50 banner.
  static constexpr AdSize banner() { return {320, 50, false}; }
  // The smart banner: the whole screen width, 50 high.
  static constexpr AdSize smartBanner() { return {0, 50, true}; }

  constexpr bool operator==(const AdSize&) const = default;
};

}  // namespace quench::adnet
