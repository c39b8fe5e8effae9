"""What tests/scenarios/vehicle_form/script.txt must leave behind in the mission scene."""


def obj(dump, path):
    for o in dump["objects"]:
        if o["path"] == path:
            return o
    raise AssertionError("no object at " + path)


def check(final, mid, expect):
    car = obj(mid, "/PlayerCar")
    x, y, z = car["position"]
    expect(car["activeSelf"] and obj(mid, "/CarCamera")["activeSelf"], "the car and its camera are on")
    expect(not obj(mid, "/Player")["activeSelf"], "the robot is off while driving")
    expect(obj(mid, "/Canvas/CarControls")["activeSelf"], "the pedals are showing")
    # It fell from 4 m onto its wheels and stands on the street, neither through it nor above it.
    expect(0.3 < y < 1.2, "the car rests on its wheels: y %s" % y)
    expect(z > 6 and x < -2, "the car drove forward and to the left: %s" % car["position"])
    pushed = [o for o in mid["objects"] if o["path"].startswith("/LooseProps/Crate")]
    start = {"/LooseProps/Crate0": [-3.2, 6], "/LooseProps/Crate1": [-3.2, 7.1],
             "/LooseProps/Crate2": [-3.2, 6.55], "/LooseProps/Crate3": [-4.3, 6.5]}
    moved = [o["path"] for o in pushed
             if abs(o["position"][0] - start[o["path"]][0]) + abs(o["position"][2] - start[o["path"]][1]) > 1]
    expect(len(pushed) == 4 and moved, "the car shoved the loose crates: %s" % [o["position"] for o in pushed])

    # Back to the robot, where the car stood.
    player = obj(final, "/Player")
    expect(player["activeSelf"] and obj(final, "/PlayerCamera")["activeSelf"], "the robot and its camera are back")
    expect(not obj(final, "/PlayerCar")["activeSelf"] and not obj(final, "/CarCamera")["activeSelf"],
           "the car and its camera are off")
    px, _, pz = player["position"]
    expect(abs(px - x) < 0.5 and abs(pz - z) < 0.5, "the robot stands where the car was: %s" % player["position"])
    errors = [l["text"] for l in final["log"] if l["level"] == "error"]
    expect(not errors, "no error lines: %s" % errors)
