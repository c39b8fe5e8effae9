/*
 * Checks that an edit made through LiveEditor reaches a running Animator, and that the editor's
 * windows can be laid out in ImGui frames without a real window. The fixture builds a robot whose
 * animator tips its body once a bool parameter is set, and selects that robot. One test changes a
 * state through its reflected field and announces it with fieldEdited(); the other draws the
 * editor for a few frames.
 */
#include "engine/render/LiveEditor.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Mathf.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

using quench::testing::kDt;

// Dear ImGui without a window: enough to lay out and record the editor's widgets.
class ImGuiFrames {
 public:
  ImGuiFrames() {
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1280, 720);
    io.IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Asking for the pixels builds the font atlas, which NewFrame() needs and no rendering backend
    // does here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~ImGuiFrames() { ImGui::DestroyContext(context_); }
  template <class Fn>
  void frame(Fn draw) {
    ImGui::GetIO().DeltaTime = kDt;
    ImGui::NewFrame();
    draw();
    ImGui::Render();
  }

 private:
  ImGuiContext* context_ = nullptr;
};

// A turn by a about x has q.x = sin(a/2) and q.w = cos(a/2), so twice their atan2 is a: 0.643 and
// 0.766 give 80 degrees.
float tipAboutX(const Transform& t) {
  const Quaternion q = t.localRotation();
  return 2.0f * std::atan2(q.x, q.w) * kRadToDeg;
}

class LiveEditorTest : public ::testing::Test {
 protected:
  LiveEditorTest() {
    h.world().addSystem<AnimationSystem>();
    GameObject& robot = h.object("Robot");
    body = &h.object("Body", &robot).transform();
    animator = &robot.addComponent<Animator>();
    animator->addParameter("Down", AnimatorParameterType::Bool);
    animator->addState({.name = "Stand"});
    animator->addState({.name = "Tip", .motion = AnimatorMotion::Fall, .targets = {"Body"}, .amplitude = 80, .length = 0.5f});
    animator->addTransition({.from = "Stand", .to = "Tip", .conditions = {{"Down", AnimatorConditionMode::If}}});
    editor.setVisible(true);
    editor.select(&robot);
  }

  testing::Harness h;
  // Declared before the editor, so the ImGui context exists before the editor is made and is
  // destroyed after it.
  ImGuiFrames imgui;
  LiveEditor editor;
  Animator* animator = nullptr;
  Transform* body = nullptr;
};

TEST_F(LiveEditorTest, AnEditOfAnAnimatorStateReachesTheRunningMachine) {
  animator->setBool("Down", true);
  h.frames(60, kDt);
  ASSERT_EQ(animator->currentState(), "Tip");
  EXPECT_NEAR(tipAboutX(*body), 80.0f, 0.5f);

  // The editor's widget writes the member in place, then the edit is announced.
  const FieldInfo& states = *typeOf<Animator>().findField("states");
  // address() gives an untyped pointer, so the cast must name the member's exact type. Index 1 is
  // "Tip", the second state added.
  auto& tip = static_cast<std::vector<AnimatorStateDef>*>(states.address(*animator))->at(1);
  tip.amplitude = 30;
  editor.fieldEdited(*animator, states);
  h.frames(2, kDt);
  EXPECT_EQ(animator->currentState(), "Tip") << "the rebuilt machine keeps its state";
  EXPECT_TRUE(animator->getBool("Down")) << "and its parameters";
  EXPECT_NEAR(tipAboutX(*body), 30.0f, 0.5f);
}

TEST_F(LiveEditorTest, DrawsItsWindowsWithTheStaticsAndTheSelectedComponentsWithoutUnbalancingImGui) {
  h.frames(1, kDt);
  RenderStats stats;
  for (int i = 0; i < 3; ++i) imgui.frame([&] { editor.draw(h.world(), stats, kDt); });
  EXPECT_EQ(editor.selected(), &animator->gameObject());
  EXPECT_FALSE(h.log().hasErrors());
}

}  // namespace
}  // namespace quench
