// A step's trigger distance tests spread over worker threads must tell behaviours exactly what
// the same tests measured one after another on the stepping thread tell them, in the same order.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/WorkerPool.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace quench {
namespace {

// Writes every trigger callback its object hears into one log shared by the whole crowd.
class SpreadCrowdLog : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  void onTriggerEnter(Collider& o) override { write("enter", o); }
  void onTriggerStay(Collider& o) override { write("stay", o); }
  void onTriggerExit(Collider& o) override { write("exit", o); }

 private:
  void write(const char* what, Collider& o) { log->push_back(gameObject().name() + " " + what + " " + o.gameObject().name()); }
};

struct SpreadCrowdHeard {
  std::vector<std::string> log;
  size_t mostTestsInAStep = 0;
};

// Forty robots as the missions have them (a kinematic body of two boxes and a trigger around
// them) in rows close enough that the triggers overlap: the even ones walk through the rows and
// sway, so pairs come and go, the odd ones stand with a turning turret (their pairs with other
// standing robots keep their last distance, the rest are tested again). A few balls fall
// through the crowd as dynamic bodies. Steps it `steps` times with its trigger tests on `pool`,
// spread from the smallest batch up.
SpreadCrowdHeard runSpreadCrowd(WorkerPool* pool, int steps) {
  testing::Harness h;
  PhysicsWorld& physics = h.world().addSystem<PhysicsWorld>();
  physics.setTriggerTestPool(pool, 1);
  SpreadCrowdHeard heard;
  std::vector<GameObject*> robots;
  std::vector<Transform*> turrets;
  for (int i = 0; i < 40; ++i) {
    GameObject& root = h.object("robot" + std::to_string(i));
    root.transform().setPosition({1.6f * static_cast<float>(i % 10), 0, 1.4f * static_cast<float>(i / 10)});
    auto& rb = root.addComponent<Rigidbody>();
    rb.isKinematic = true;
    rb.useGravity = false;
    auto& trigger = root.addComponent<BoxCollider>();
    trigger.isTrigger = true;
    trigger.center = {0, 1.3f, 0};
    trigger.size = {1.5f, 2.6f, 1.2f};
    root.addComponent<SpreadCrowdLog>().log = &heard.log;
    GameObject& hull = h.object("hull" + std::to_string(i), &root);
    hull.transform().setLocalPosition({0, 1, 0});
    hull.addComponent<BoxCollider>().size = {1.2f, 1.4f, 1.0f};
    GameObject& turret = h.object("turret" + std::to_string(i), &root);
    turret.transform().setLocalPosition({0, 2.1f, 0});
    turret.addComponent<BoxCollider>().size = {0.9f, 0.4f, 1.1f};
    turrets.push_back(&turret.transform());
    robots.push_back(&root);
  }
  for (int i = 0; i < 4; ++i) {
    GameObject& ball = h.object("ball" + std::to_string(i));
    ball.transform().setPosition({3.2f * static_cast<float>(i) + 0.8f, 6, 2.1f});
    ball.addComponent<SphereCollider>().radius = 0.4f;
    ball.addComponent<Rigidbody>();
  }
  for (int t = 0; t < steps; ++t) {
    const float time = static_cast<float>(t) * Time::kFixedDelta;
    for (size_t i = 0; i < robots.size(); ++i) {
      turrets[i]->setLocalRotation(Quaternion::euler(0, 90 * time + static_cast<float>(i) * 20, 0));
      if (i % 2) continue;
      const float phase = static_cast<float>(i) * 0.7f;
      Transform& root = robots[i]->transform();
      root.setPositionAndRotation({1.6f * static_cast<float>(i % 10) + 0.5f * std::sin(2 * time + phase), 0,
                                   1.4f * static_cast<float>(i / 10) + 1.5f * time},
                                  Quaternion::euler(0, 15 * std::sin(time + phase), 0));
    }
    h.frames(1, Time::kFixedDelta);
    heard.mostTestsInAStep = std::max(heard.mostTestsInAStep, physics.triggerTestsLastStep());
  }
  return heard;
}

// Runs the crowd in a child process, which starts from this process's state exactly: above all
// the same object ids, which decide the order of some callbacks (and depend on what earlier
// tests freed). Its log comes back through a pipe, a line per callback, the count of tests last.
SpreadCrowdHeard runSpreadCrowdInChild(size_t workers, int steps) {
  int out[2];
  if (pipe(out) != 0) {
    ADD_FAILURE() << "no pipe to a child process: " << std::strerror(errno);
    return {};
  }
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "no child process for the crowd: " << std::strerror(errno);
    close(out[0]);
    close(out[1]);
    return {};
  }
  if (child == 0) {
    close(out[0]);
    std::unique_ptr<WorkerPool> pool = workers ? std::make_unique<WorkerPool>(workers) : nullptr;
    const SpreadCrowdHeard heard = runSpreadCrowd(pool.get(), steps);
    std::string text;
    for (const std::string& line : heard.log) text += line + "\n";
    text += std::to_string(heard.mostTestsInAStep);
    for (size_t sent = 0; sent < text.size();) {
      const ssize_t n = write(out[1], text.data() + sent, text.size() - sent);
      if (n <= 0) _exit(1);
      sent += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the crowd's child process failed";
  SpreadCrowdHeard heard;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) heard.log.push_back(line);
  if (!heard.log.empty()) {
    heard.mostTestsInAStep = std::stoul(heard.log.back());
    heard.log.pop_back();
  }
  return heard;
}

TEST(TriggerTestSpread, CallbacksMatchTheTestsMeasuredOnTheSteppingThread) {
  constexpr int kSteps = 150;  // three seconds: the walkers leave the rows they started in
  const SpreadCrowdHeard alone = runSpreadCrowdInChild(0, kSteps);
  const SpreadCrowdHeard spread = runSpreadCrowdInChild(3, kSteps);
  // The crowd is worth comparing: steps with many tests (so several threads share them), and
  // pairs entering, staying and leaving.
  EXPECT_GT(alone.mostTestsInAStep, 100u);
  auto count = [&](const char* what) {
    return std::count_if(alone.log.begin(), alone.log.end(),
                         [&](const std::string& line) { return line.find(what) != std::string::npos; });
  };
  EXPECT_GT(count(" enter "), 40);
  EXPECT_GT(count(" stay "), 1000);
  EXPECT_GT(count(" exit "), 40);
  ASSERT_EQ(spread.log.size(), alone.log.size());
  for (size_t i = 0; i < alone.log.size(); ++i) ASSERT_EQ(spread.log[i], alone.log[i]) << "callback " << i;
}

}  // namespace
}  // namespace quench
