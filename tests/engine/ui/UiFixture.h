#pragma once
// A headless world with a UI: a Screen of a chosen size drawing into a RecordingPainter, the
// UiSystem, and helpers to build canvases and controls and to touch them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/render/RecordingPainter.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/Harness.h"

namespace quench::testing {

// Records the described operations UI controls call on it.
class UiProbe : public Behaviour {
 public:
  std::vector<std::string> calls;
  void hit() { calls.push_back("Hit()"); }
  void withInt(int v) { calls.push_back("WithInt(" + std::to_string(v) + ")"); }
  void withFloat(float v) { calls.push_back("WithFloat(" + std::to_string(v) + ")"); }
  void withBool(bool v) { calls.push_back(std::string("WithBool(") + (v ? "true" : "false") + ")"); }
  void withString(const std::string& v) { calls.push_back("WithString(" + v + ")"); }
  void fireOn() { calls.push_back("FireOn()"); }
  void fireOff() { calls.push_back("FireOff()"); }
};

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : screen(h.world().addSystem<Screen>()), ui(h.world().addSystem<UiSystem>()) {
    screen.setPainter(&painter);
  }

  void setScreen(int w, int hgt) {
    screen.setSize(w, hgt);
    painter.setScreenSize({static_cast<float>(w), static_cast<float>(hgt)});
  }

  GameObject& canvas(const std::string& name, int sortingOrder = 0) {
    GameObject& go = h.object(name);
    go.addComponent<RectTransform>();
    go.addComponent<Canvas>().sortingOrder = sortingOrder;
    return go;
  }

  // An element pinned at `anchor` of its parent, `pos` from it, of `size` canvas units.
  GameObject& element(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 pos, Vector2 size,
                      Vector2 pivot = {0.5f, 0.5f}) {
    GameObject& go = h.object(name, &parent);
    auto& rt = go.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    rt.pivot = pivot;
    return go;
  }

  // A button with an image, centred at `centre` (canvas units from the canvas's lower-left).
  Button& button(const std::string& name, GameObject& parent, Vector2 centre, Vector2 size = {100, 50}) {
    GameObject& go = element(name, parent, {0, 0}, centre, size);
    go.addComponent<Image>();
    return go.addComponent<Button>();
  }

  static void bind(UiCall& call, GameObject& target, const std::string& method) {
    call.target = &target;
    call.component = "UiProbe";
    call.method = method;
  }

  // A finger down for a frame and up the next.
  void tapAt(Vector2 px, int id = 0) {
    h.input().setPointer(id, px, true);
    h.frames(1);
    h.input().setPointer(id, px, false);
    h.frames(1);
  }
  void pressKey(Key k) {
    h.input().setKey(k, true);
    h.frames(1);
    h.input().setKey(k, false);
    h.frames(1);
  }

  Harness h;
  RecordingPainter painter;
  Screen& screen;
  UiSystem& ui;
};

}  // namespace quench::testing
