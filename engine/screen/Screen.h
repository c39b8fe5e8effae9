#pragma once
#include "engine/core/Subsystem.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace quench {

class Painter;
class World;

// The screen that UI canvases and the GUI pass draw on: its size in pixels and the painter
// to draw with. The renderer sets both (the size whenever the window changes, the painter to
// its Dear ImGui one); a headless run keeps the default size and has no painter, so UI layout,
// hit tests and taps work and nothing is drawn. A test may set a RecordingPainter and any size.
class Screen final : public Subsystem {
 public:
  static constexpr int kDefaultWidth = 1280;   ///< (px)
  static constexpr int kDefaultHeight = 720;   ///< (px)

  int width() const { return width_; }
  int height() const { return height_; }
  Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // Sizes below one pixel are raised to one, so layout never divides by zero.
  void setSize(int width, int height);

  // (px) strips along the top and bottom edges that something outside the UI keeps covered (a
  // banner ad): canvases lay themselves out in what is left, so no control sits under them.
  // Each is held between 0 and half the height.
  void setInsets(float topPx, float bottomPx);
  float insetTop() const { return insetTop_; }
  float insetBottom() const { return insetBottom_; }
  // (px, origin bottom-left, y up, like Input's pointers) the screen without its insets.
  Rect safeArea() const;

  // Null: nothing is drawn. The painter must outlive its use here.
  Painter* painter() const { return painter_; }
  void setPainter(Painter* painter) { painter_ = painter; }

  // The world's screen size, or the default when the world has no Screen.
  static Vector2 sizeOf(const World& world);
  // The world's safe area, or the whole default screen when the world has no Screen.
  static Rect safeAreaOf(const World& world);
  // The world's painter, or null.
  static Painter* painterOf(const World& world);

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  float insetTop_ = 0;
  float insetBottom_ = 0;
  Painter* painter_ = nullptr;
};

}  // namespace quench
