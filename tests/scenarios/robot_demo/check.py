"""What tests/scenarios/robot_demo/script.txt must leave behind in the robot's yard."""

from state_dump import fields, obj


def check(final, mid, expect, dumps):
    expect(final["scene"]["name"] == "RobotDemo", "the demo scene is loaded: %s" % final["scene"])
    robot = "/TransformingRobot"

    # mid: driven as a tank along its local X (the world's x), then walked as a robot by root
    # motion along z up to the gate, which slid open for it.
    walked = obj(mid, robot)["position"]
    expect(walked[0] > 1.5, "the tank drove along x: %s" % walked)
    expect(walked[2] > 12, "the robot walked along z toward the gate: %s" % walked)
    expect(fields(mid, robot, "TransformingRobotCharacter")["robotMode"] == 0, "R made it a robot")
    expect(fields(mid, robot, "Animator")["applyRootMotion"] is True, "the robot walks by root motion")
    expect(fields(mid, robot, "Rigidbody")["constraints"] == 16 | 32 | 64, "the robot stands on all axes")
    expect(obj(mid, "/Gate/Panel")["position"][1] > 4, "the gate opened: %s" % obj(mid, "/Gate/Panel")["position"])

    # P and R in one frame made a plane, which flew on along x with no input.
    flying = dumps["plane.json"]
    plane = fields(flying, robot, "TransformingRobotCharacter")
    expect(plane["robotMode"] == 2, "P beats R in the same frame: mode %s" % plane["robotMode"])
    body = fields(flying, robot, "Rigidbody")
    expect(body["useGravity"] is False and body["constraints"] == 0, "the plane flies free: %s" % body)
    flown = obj(flying, robot)["position"]
    expect(flown[0] > walked[0] + 2, "the plane flew forward with no input: %s -> %s" % (walked, flown))

    # final: the TANK touch button.
    tank = fields(final, robot, "Rigidbody")
    expect(fields(final, robot, "TransformingRobotCharacter")["robotMode"] == 1, "the touch button made a tank")
    expect(tank["useGravity"] is True and tank["constraints"] == 16 | 64, "the tank's set-up is back: %s" % tank)
    expect(max(abs(a if a < 180 else a - 360) for a in obj(final, robot)["euler"]) < 0.5, "the tank stands upright")

    expect(fields(final, "/Flare", "Light")["range"] == 0, "the flare has gone out")
    expect(fields(final, "/Flare", "light_delete")["timeout"] <= 0.1, "its time is spent")
    showpiece = obj(final, "/Turntable/Showpiece")
    expect(max(abs(a if a < 180 else a - 360) for a in showpiece["euler"]) < 2,
           "the showpiece eased round to straight: %s" % showpiece["euler"])
    errors = [l["text"] for l in final["log"] if l["level"] == "error"]
    expect(not errors, "no error lines: %s" % errors)
