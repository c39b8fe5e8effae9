/*
 * Drives audio sources through play, pause, stop, one-shots and fading, and checks the result
 * mostly from the event record that the audio system keeps, so no sound hardware is needed. The
 * fixture builds a world with a listener on one object and a source on another; a test starts
 * sounds, lets simulated time pass through the harness, then reads the source's state and the
 * recorded events. The last test turns the device on and counts its voices instead. Tests that
 * index into the record depend on how many sounds were started since it was last cleared.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/Harness.h"

namespace quench::testing {
namespace {

// Builds a clip in memory whose length follows from its sample count: 0.25 s of mono is 0.25 *
// 8000 = 2000 samples, and a second channel doubles the count without making the clip longer. The
// path is what events later report as the clip's name.
AssetRef<AudioClip> makeClip(const std::string& path, float seconds, int channels = 1) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = 8000;
  c->channels = channels;
  c->samples.assign(static_cast<size_t>(seconds * 8000) * channels, 0.25f);
  c->setAssetPath(path);
  return c;
}

class AudioTest : public ::testing::Test {
 protected:
  // The first setting turns the device off, which the first test confirms, and the last is the
  // record's capacity, large enough here that no event is dropped.
  AudioTest() : audio(h.world().addSystem<AudioSystem>(AudioSettings{false, {}, 10000})) {
    camera.addComponent<AudioListener>();
    // Switched off so that the record holds only sounds a test starts itself.
    source.playOnAwake = false;
    source.clip = music;
  }

  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    for (const AudioEvent& e : audio.events()) out.push_back(audioEventKindName(e.kind));
    return out;
  }

  // Order matters: members are built from top to bottom, so the harness must come before the
  // references into its world. The clips are ready by the time the constructor body assigns one.
  Harness h;
  AudioSystem& audio;
  GameObject& camera = h.object("Camera");
  GameObject& gun = h.object("Gun");
  AudioSource& source = gun.addComponent<AudioSource>();
  AssetRef<AudioClip> music = makeClip("sounds/theme", 1.0f);
  AssetRef<AudioClip> shot = makeClip("sounds/shot", 0.25f);
};

TEST_F(AudioTest, PlayingLastsTheClipsLengthAndEnds) {
  EXPECT_FALSE(audio.hasDevice());
  source.play();
  EXPECT_TRUE(source.isPlaying());
  // Stops 0.1 s short of the 1 s clip, so the next step of 0.1 s is the one that ends it.
  h.seconds(0.9);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.9f, 0.02f);
  h.seconds(0.1);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(kinds(), (std::vector<std::string>{"play", "end"}));
}

TEST_F(AudioTest, SoundsRunOnRealTimeSoAPausedGameDoesNotHoldThem) {
  // With a scale of 0 the game clock stands still, so only real time can bring the clip to its
  // end.
  h.time().timeScale = 0;
  source.play();
  h.seconds(0.5);
  EXPECT_TRUE(source.isPlaying());
  h.seconds(0.5);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndDoNotCountAsPlaying) {
  source.playOneShot(shot);
  source.playOneShot(shot, 0.5f);
  EXPECT_FALSE(source.isPlaying()) << "a one-shot is not the source's own sound";
  EXPECT_EQ(source.oneShotCount(), 2u);
  source.play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.oneShotCount(), 2u) << "play() does not cut the shots";
  // Longer than the 0.25 s shots but shorter than the 1 s clip, so the shots end and the source's
  // own sound goes on.
  h.seconds(0.3);
  EXPECT_EQ(source.oneShotCount(), 0u);
  EXPECT_TRUE(source.isPlaying());
  ASSERT_EQ(audio.events().size(), 3u);
  EXPECT_EQ(audio.events()[0].kind, AudioEventKind::OneShot);
  EXPECT_EQ(audio.events()[1].volume, 0.5f);
  EXPECT_EQ(audio.events()[2].kind, AudioEventKind::Play);
}

TEST_F(AudioTest, LoopingPlaysUntilStoppedAndPauseHoldsThePosition) {
  source.loop = true;
  source.play();
  // Two full rounds of the 1 s clip and half of a third, which leaves the position at 0.5.
  h.seconds(2.5);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5f, 0.02f) << "wrapped around the 1 s clip";
  source.pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  // A second passes while paused; the position must still be 0.5 afterwards.
  h.seconds(1);
  EXPECT_NEAR(source.time(), 0.5f, 0.02f);
  source.unPause();
  EXPECT_TRUE(source.isPlaying());
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  source.stop();
  EXPECT_EQ(kinds(), (std::vector<std::string>{"play", "stop"})) << "stopping a silent source records nothing";
}

TEST_F(AudioTest, EventsNameTheSourceTheClipAndTheTime) {
  h.seconds(0.5);
  source.playOneShot(shot, 0.8f);
  ASSERT_EQ(audio.events().size(), 1u);
  const AudioEvent& e = audio.events()[0];
  EXPECT_NEAR(e.time, 0.5, 0.02);
  EXPECT_EQ(e.source, "/Gun");
  EXPECT_EQ(e.clip, "sounds/shot");
  EXPECT_FLOAT_EQ(e.volume, 0.8f);
  audio.clearEvents();
  EXPECT_TRUE(audio.events().empty());
}

// Builds its own world instead of using the fixture because it needs a capacity of 3.
TEST(AudioRecordTest, KeepsTheNewestEventsUpToItsCapacity) {
  Harness h;
  AudioSystem& audio = h.world().addSystem<AudioSystem>(AudioSettings{false, {}, 3});
  h.object("Camera").addComponent<AudioListener>();
  AudioSource& source = h.object("Gun").addComponent<AudioSource>();
  source.playOnAwake = false;
  const auto shot = makeClip("sounds/shot", 0.25f);
  // The volumes 0.1 to 0.5 tell the five shots apart; with room for three, those at 0.3, 0.4 and
  // 0.5 remain.
  for (int i = 1; i <= 5; ++i) source.playOneShot(shot, 0.1f * static_cast<float>(i));
  ASSERT_EQ(audio.events().size(), 3u);
  EXPECT_FLOAT_EQ(audio.events().front().volume, 0.3f) << "the oldest two are gone";
  EXPECT_FLOAT_EQ(audio.events().back().volume, 0.5f);
  EXPECT_LE(AudioSettings{}.eventCapacity, 1000u) << "a record kept all run long is memory a long session never gets back";
}

TEST_F(AudioTest, WhatIsHeardFollowsTheListenerVolumeAndItsEnabledFlag) {
  source.volume = 0.8f;
  struct Case {
    float listenerVolume;
    bool listenerOn;
    float heard;
  };
  // The listener's volume is held to 0..1 before it scales the source's: 1.5 counts as 1 and gives
  // 0.8, while -1 counts as 0. A disabled listener gives 0 whatever its volume.
  const Case cases[] = {{1, true, 0.8f}, {0.5f, true, 0.4f}, {1.5f, true, 0.8f}, {-1, true, 0}, {1, false, 0}};
  for (const Case& c : cases) {
    audio.setListenerVolume(c.listenerVolume);
    camera.getComponent<AudioListener>()->setEnabled(c.listenerOn);
    audio.clearEvents();
    // From the second case on the source is already playing, and starting it again still records a
    // single event.
    source.play();
    ASSERT_EQ(audio.events().size(), 1u);
    EXPECT_FLOAT_EQ(audio.events()[0].volume, c.heard) << c.listenerVolume << " " << c.listenerOn;
  }
  EXPECT_FLOAT_EQ(audio.listenerVolume(), 1);
  EXPECT_TRUE(source.isPlaying()) << "an unheard sound still plays";
}

TEST_F(AudioTest, WithoutAnEnabledListenerNothingIsHeardAndThatIsSaidOnce) {
  // Deactivating the camera's object takes its listener out of use as well, without touching the
  // component's own flag.
  camera.setActive(false);
  source.play();
  source.playOneShot(shot);
  EXPECT_EQ(audio.events()[0].volume, 0);
  EXPECT_EQ(audio.events()[1].volume, 0);
  EXPECT_EQ(h.log().count("Audio: no audio listener is enabled, so sounds play silently; enable an AudioListener "
                          "(usually on the main camera)."),
            1);
  camera.setActive(true);
  source.playOneShot(shot);
  EXPECT_EQ(audio.events()[2].volume, 1);
}

TEST_F(AudioTest, PlacedSoundsFadeWithDistanceFromTheListener) {
  source.spatialBlend = 1;
  source.minDistance = 2;
  source.maxDistance = 20;
  // Up to minDistance the sound is at full volume, then it falls as minDistance / distance: 2 / 8
  // = 0.25. Beyond maxDistance it stays at 2 / 20 = 0.1 and does not fade to nothing.
  const std::pair<float, float> cases[] = {{1, 1}, {2, 1}, {8, 0.25f}, {20, 0.1f}, {100, 0.1f}};
  for (auto [distance, heard] : cases) {
    gun.transform().setPosition({0, 0, distance});
    audio.clearEvents();
    source.playOneShot(shot);
    EXPECT_FLOAT_EQ(audio.events()[0].volume, heard) << distance;
  }
  source.spatialBlend = 0.5f;
  gun.transform().setPosition({0, 0, 8});
  audio.clearEvents();
  source.playOneShot(shot);
  // The blend mixes the unfaded and the faded volume: 0.5 * 1 + 0.5 * 0.25 = 0.625.
  EXPECT_FLOAT_EQ(audio.events()[0].volume, 0.625f) << "half-way between 2D and 3D";
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
  GameObject& radio = h.object("Radio");
  // Inactive before the source is added, so the clip and loop flag are in place when enabling
  // starts the sound.
  radio.setActive(false);
  auto& s = radio.addComponent<AudioSource>();
  s.clip = music;
  s.loop = true;
  EXPECT_FALSE(s.isPlaying());
  radio.setActive(true);
  EXPECT_TRUE(s.isPlaying());
  radio.setActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(kinds(), (std::vector<std::string>{"play", "stop"}));
  EXPECT_EQ(audio.events()[1].source, "/Radio");
}

TEST_F(AudioTest, MistakesAreErrorLines) {
  source.playOneShot(nullptr);
  EXPECT_TRUE(h.log().containsSubstring("AudioSource on /Gun: playOneShot was given no clip"));
  source.clip = nullptr;
  source.play();
  EXPECT_FALSE(source.isPlaying()) << "nothing to play";

  // A world without an audio system: the source still reports that it plays, and two calls log the
  // error once.
  Harness bare;
  auto& lonely = bare.object("Lonely").addComponent<AudioSource>();
  lonely.clip = music;
  lonely.play();
  lonely.play();
  EXPECT_EQ(lonely.isPlaying(), true);
  int lines = 0;
  for (const LogLine& l : bare.log().lines())
    if (l.text.find("without an AudioSystem") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

// The OpenAL path, on OpenAL Soft's null output so it runs on machines without sound.
TEST(AudioDeviceTest, TheOpenAlPathKeepsTheSameStateAndReleasesItsVoices) {
  // Must come before the audio system is made, since OpenAL Soft reads the variable when it starts
  // up.
  setenv("ALSOFT_DRIVERS", "null", 1);
  Harness h;
  AudioSystem& audio = h.world().addSystem<AudioSystem>();
  if (!audio.hasDevice()) GTEST_SKIP() << "OpenAL Soft's null output is not available here";
  h.object("Camera").addComponent<AudioListener>();
  GameObject& gun = h.object("Gun");
  auto& s = gun.addComponent<AudioSource>();
  s.playOnAwake = false;
  s.spatialBlend = 1;
  s.clip = makeClip("sounds/theme", 0.5f);
  const auto shot = makeClip("sounds/shot", 0.1f, 2);
  s.play();
  s.playOneShot(shot);
  s.playOneShot(shot);
  // One voice for the source's own sound and one for each of the two shots.
  EXPECT_EQ(audio.device().voiceCount(), 3u);
  gun.transform().setPosition({3, 0, 4});
  h.seconds(0.2);
  EXPECT_EQ(audio.device().voiceCount(), 1u) << "the shots ended";
  s.pause();
  // The pause is as long as the whole clip. Only 0.2 s had been played, so if paused time counted,
  // the sound would be over; the 0.4 s after resuming covers the remaining 0.3 s.
  h.seconds(0.5);
  EXPECT_TRUE(s.isPaused());
  s.unPause();
  h.seconds(0.4);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(audio.device().voiceCount(), 0u);
  s.loop = true;
  s.play();
  // A shot from another object, whose voice must survive when the gun is destroyed.
  h.object("Bystander").addComponent<AudioSource>().playOneShot(shot);
  EXPECT_EQ(audio.device().voiceCount(), 2u);
  h.world().destroy(gun);
  h.frames(1);
  EXPECT_EQ(audio.device().voiceCount(), 1u) << "a destroyed source's sound stops";
}

}  // namespace
}  // namespace quench::testing
