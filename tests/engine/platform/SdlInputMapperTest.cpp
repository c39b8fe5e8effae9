// SDL events made by hand, fed through the mapper into the engine's input, read back after the
// frame samples them. No window or SDL initialisation is involved.
#include "engine/platform/SdlInputMapper.h"

#include <gtest/gtest.h>

namespace quench {
namespace {

// Feeds the mapper by hand. Each helper fills a zeroed SDL event and passes it to handle() at
// once; the tests then call frame() before reading buttons, axes or pointers from input. State
// carries over between frames, so a key or stick stays where it was until another event changes
// it.
class SdlInputMapperTest : public ::testing::Test {
 protected:
  // Window and framebuffer have the same size, so coordinates are not scaled until a test calls
  // setScreen again.
  SdlInputMapperTest() : mapper(input, InputBindings::defaults()) { mapper.setScreen({800, 600}, {800, 600}); }

  void key(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    mapper.handle(e);
  }
  // `which` names the mouse the event comes from; SDL_TOUCH_MOUSEID marks one that SDL derived
  // from a touch.
  void mouseButton(Uint8 button, bool down, int x = 0, int y = 0, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    mapper.handle(e);
  }
  // x and y are the position in window pixels from the top left, dx and dy the movement since the
  // last event. The two are independent here, so a test may send values that do not agree.
  void mouseMove(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.which = which;
    mapper.handle(e);
  }
  // SDL gives finger positions as fractions of the window, 0 to 1, with y growing downwards.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    mapper.handle(e);
  }
  void padAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    mapper.handle(e);
  }
  void padButton(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    mapper.handle(e);
  }
  void window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    mapper.handle(e);
  }
  // The mapper goes first, so that what it adds for this frame, such as stick look scaled by dt,
  // is in place when beginFrame samples the input.
  void frame(float dt = 1.0f / 60.0f) {
    mapper.frame(dt);
    input.beginFrame();
  }
  // Null means that no pointer with this id is listed in the current frame.
  const Pointer* pointer(int id) const {
    for (const Pointer& p : input.pointers())
      if (p.id == id) return &p;
    return nullptr;
  }

  // Declared before the mapper because members are built in this order and the mapper's
  // constructor is given this object.
  Input input;
  SdlInputMapper mapper;
};

TEST_F(SdlInputMapperTest, KeysReportEngineKeysAndDriveAxes) {
  struct Case {
    std::vector<SDL_Scancode> held;
    float horizontal, vertical;
  };
  // Two keys on the same side still give 1, not 2: Right and D together are one full deflection.
  const Case cases[] = {
      {{SDL_SCANCODE_W}, 0, 1},
      {{SDL_SCANCODE_DOWN}, 0, -1},
      {{SDL_SCANCODE_A, SDL_SCANCODE_UP}, -1, 1},
      {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_D}, 1, 0},
      {{SDL_SCANCODE_A, SDL_SCANCODE_D}, 0, 0},  // both ways cancel
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    for (SDL_Scancode sc : c.held) key(sc, true);
    frame();
    EXPECT_EQ(input.getAxis("Horizontal"), c.horizontal);
    EXPECT_EQ(input.getAxis("Vertical"), c.vertical);
    // Let go and sample once more, so the next case starts with nothing held.
    for (SDL_Scancode sc : c.held) key(sc, false);
    frame();
  }
  key(SDL_SCANCODE_F1, true);
  frame();
  EXPECT_TRUE(input.getKeyDown(Key::F1));
  key(SDL_SCANCODE_F1, true, /*repeat=*/true);
  frame();
  EXPECT_TRUE(input.getKey(Key::F1));
  EXPECT_FALSE(input.getKeyDown(Key::F1));  // a held key's repeats are no new presses
}

TEST_F(SdlInputMapperTest, PadButtonsPressTheirEngineKeys) {
  struct Case {
    SDL_GameControllerButton button;
    Key key;
  };
  // These are the default padKeys. A pad press has to look like a real key press, including the
  // one-frame getKeyDown edge.
  for (const Case& c : {Case{SDL_CONTROLLER_BUTTON_Y, Key::P}, Case{SDL_CONTROLLER_BUTTON_X, Key::R},
                        Case{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::T},
                        Case{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::H}}) {
    SCOPED_TRACE(keyName(c.key));
    padButton(c.button, true);
    frame();
    EXPECT_TRUE(input.getKeyDown(c.key));
    padButton(c.button, false);
    frame();
    EXPECT_FALSE(input.getKey(c.key));
  }
  padButton(SDL_CONTROLLER_BUTTON_A, true);  // A is Fire1, no key
  frame();
  EXPECT_TRUE(input.getButtonDown("Fire1"));
  EXPECT_FALSE(input.getKey(Key::P) || input.getKey(Key::R) || input.getKey(Key::T) || input.getKey(Key::H));
}

TEST_F(SdlInputMapperTest, ButtonsAreHeldWhileAnyOfTheirSourcesIs) {
  key(SDL_SCANCODE_LCTRL, true);
  frame();
  EXPECT_TRUE(input.getButtonDown("Fire1"));
  mouseButton(SDL_BUTTON_LEFT, true);
  padButton(SDL_CONTROLLER_BUTTON_A, true);
  // The mouse and pad are already down when ctrl is released, so Fire1 passes from one source to
  // the others without a gap, and the next frame shows it held with no new press.
  key(SDL_SCANCODE_LCTRL, false);
  frame();
  EXPECT_TRUE(input.getButton("Fire1"));
  EXPECT_FALSE(input.getButtonDown("Fire1"));
  EXPECT_TRUE(input.getMouseButton(0));
  mouseButton(SDL_BUTTON_LEFT, false);
  padButton(SDL_CONTROLLER_BUTTON_A, false);
  frame();
  // The up edge comes only now, when the last two sources are gone.
  EXPECT_TRUE(input.getButtonUp("Fire1"));

  mouseButton(SDL_BUTTON_RIGHT, true);
  frame();
  EXPECT_TRUE(input.getButtonDown("Fire2"));
  // The engine counts mouse buttons from 0 with right as 1, while SDL_BUTTON_RIGHT is 3.
  EXPECT_TRUE(input.getMouseButton(1));
  EXPECT_FALSE(input.getButton("Fire1"));
}

TEST_F(SdlInputMapperTest, MouseMotionAndPositionBottomLeftOrigin) {
  // Two motions before one frame add up: 10 + 20 = 30 pixels give 3.0 on "Mouse X", and -5 + 0
  // gives 0.5 on "Mouse Y". The position is simply the last one sent.
  mouseMove(100, 50, 10, -5);
  mouseMove(110, 45, 20, 0);
  frame();
  // 0.1 units per pixel; SDL's y grows downwards, "Mouse Y" upwards.
  EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), 0.5f);
  // Rows run from 0 to 599, so SDL row 45 becomes 599 - 45 = 554 counted from the bottom.
  EXPECT_EQ(input.mousePosition(), Vector2(110, 600 - 1 - 45));
  frame();
  EXPECT_EQ(input.getAxis("Mouse X"), 0);  // motion lasts one frame

  // A framebuffer twice the window's size doubles the coordinates.
  mapper.setScreen({800, 600}, {1600, 1200});
  mouseMove(100, 0, 0, 0);
  frame();
  // x is 100 * 2 = 200, and the top row of a 1200-pixel framebuffer is 1200 - 1 - 0 = 1199.
  EXPECT_EQ(input.mousePosition(), Vector2(200, 1199));

  // Mouse events SDL makes up from touches are not a second pointer.
  mouseButton(SDL_BUTTON_LEFT, true, 5, 5, SDL_TOUCH_MOUSEID);
  frame();
  EXPECT_FALSE(input.getMouseButton(0));
}

TEST_F(SdlInputMapperTest, EachFingerIsAPointerAndTheFirstActsAsTheMouse) {
  finger(SDL_FINGERDOWN, 111, 0.25f, 0.5f);
  finger(SDL_FINGERDOWN, 222, 0.75f, 0.25f);
  frame();
  ASSERT_NE(pointer(0), nullptr);
  ASSERT_NE(pointer(1), nullptr);
  EXPECT_TRUE(pointer(0)->pressedThisFrame);
  // 0.25 * 800 = 200 across and half of 600 up. The second finger's y of 0.25 is 150 pixels from
  // the top, so 600 - 150 = 450.
  EXPECT_EQ(pointer(0)->position, Vector2(200, 300));
  EXPECT_EQ(pointer(1)->position, Vector2(600, 450));  // y up: near the top
  EXPECT_TRUE(input.getMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), Vector2(200, 300));

  finger(SDL_FINGERMOTION, 222, 0.5f, 0.5f);
  finger(SDL_FINGERUP, 111, 0.25f, 0.5f);
  frame();
  // A lifted finger stays listed for the frame that reports its release.
  EXPECT_TRUE(pointer(0)->releasedThisFrame);
  EXPECT_EQ(pointer(1)->position, Vector2(400, 300));
  EXPECT_TRUE(input.getMouseButtonUp(0));

  // The freed id is given to the next finger; the second finger does not become the mouse.
  finger(SDL_FINGERDOWN, 333, 0.1f, 0.1f);
  frame();
  ASSERT_NE(pointer(0), nullptr);
  EXPECT_TRUE(pointer(0)->pressedThisFrame);
  EXPECT_TRUE(pointer(1)->down);
  EXPECT_TRUE(input.getMouseButtonDown(0));
}

TEST_F(SdlInputMapperTest, GamePadSticksAndButtons) {
  struct Case {
    SDL_GameControllerAxis axis;
    Sint16 value;
    const char* name;
    float expected;
  };
  // Raw stick values run from -32768 to 32767, so 3000 is about 0.09 of full deflection. The SDL y
  // axis is positive downwards, hence the changed sign for "Vertical".
  const Case cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, "Horizontal", 1},
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, "Horizontal", -1},
      {SDL_CONTROLLER_AXIS_LEFTX, 3000, "Horizontal", 0},  // inside the dead zone
      {SDL_CONTROLLER_AXIS_LEFTY, -32767, "Vertical", 1},  // stick pushed up
      {SDL_CONTROLLER_AXIS_LEFTY, 32767, "Vertical", -1},
  };
  // Nothing is reset between cases, because each axis event replaces the last value. The stick
  // therefore ends fully down, which the key check after the loop relies on when it expects -1
  // again.
  for (const Case& c : cases) {
    padAxis(c.axis, c.value);
    frame();
    // The tolerance covers the uneven range: 32768 / 32767 is about 1.00003.
    EXPECT_NEAR(input.getAxis(c.name), c.expected, 1e-4f) << c.name << " " << c.value;
  }
  // A key wins over the stick while held.
  key(SDL_SCANCODE_W, true);
  frame();
  EXPECT_EQ(input.getAxis("Vertical"), 1);
  key(SDL_SCANCODE_W, false);
  frame();
  EXPECT_EQ(input.getAxis("Vertical"), -1);

  // The right stick looks: 20 units per second at full deflection.
  padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  padAxis(SDL_CONTROLLER_AXIS_RIGHTY, -32767);
  // Half a second at 20 units per second gives 10, so the result depends on dt and not on the
  // number of events.
  frame(0.5f);
  EXPECT_NEAR(input.getAxis("Mouse X"), 10, 1e-3f);
  EXPECT_NEAR(input.getAxis("Mouse Y"), 10, 1e-3f);

  padButton(SDL_CONTROLLER_BUTTON_B, true);
  frame();
  EXPECT_TRUE(input.getButtonDown("Fire2"));
}

TEST_F(SdlInputMapperTest, FocusLossReleasesEverythingAndIsReported) {
  std::vector<bool> focus;
  mapper.onFocusChanged = [&](bool f) { focus.push_back(f); };
  key(SDL_SCANCODE_D, true);
  key(SDL_SCANCODE_LCTRL, true);
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
  frame();
  ASSERT_TRUE(input.getKey(Key::D));
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  frame();
  EXPECT_FALSE(input.getKey(Key::D));
  // The forced release looks like an ordinary one, with its up edge, so code waiting for getKeyUp
  // or getButtonUp still gets it.
  EXPECT_TRUE(input.getKeyUp(Key::D));
  EXPECT_TRUE(input.getButtonUp("Fire1"));
  EXPECT_EQ(input.getAxis("Horizontal"), 0);
  EXPECT_EQ(input.getAxis("Vertical"), 0);
  // Both outcomes are accepted: the pointer may be gone or still listed as no longer down.
  EXPECT_TRUE(pointer(0) == nullptr || !pointer(0)->down);
  EXPECT_FALSE(input.getMouseButton(0));
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  // No frame ran after the focus gain, so the callback is made from handle() itself.
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));

  // Releasing a key that was let go by the focus loss does not confuse the button.
  key(SDL_SCANCODE_LCTRL, false);
  // If the stray key-up had taken a count of held sources to -1, this press would only bring it
  // back to 0 and Fire1 would stay up.
  key(SDL_SCANCODE_LCTRL, true);
  frame();
  EXPECT_TRUE(input.getButtonDown("Fire1"));
}

}  // namespace
}  // namespace quench
