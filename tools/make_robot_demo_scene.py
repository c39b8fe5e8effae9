#!/usr/bin/env python3
"""Writes assets/scenes/RobotDemo.json, the transforming robot's yard, and its clips.

The robot (three models in one: a walking robot, a tank and a plane, morphing into each
other through its animator) drives round a yard with a door that opens by itself when it
comes near, a turntable to drag round with the mouse, loose crates to push and a flare that
flashes once at the start. Keys: P plane, R robot, T tank, W/S and A/D (or a pad's left
stick) drive, Fire1 attack, Fire2 punch, H hit.

Run it after changing the yard or the robot: python3 tools/make_robot_demo_scene.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_gameplay_scene import box, button, centred, comp, obj, rect, write  # noqa: E402

FREEZE_ROT_X, FREEZE_ROT_Y, FREEZE_ROT_Z = 16, 32, 64

# ---------------------------------------------------------------- the robot's three models


def part(name, mesh, position, scale, color=None, rotation=None, material=None, children=None):
    r = {"mesh": mesh}
    if color:
        r["color"] = color
    if material:
        r["material"] = material
    return obj(name, position=position, rotation=rotation, scale=scale, children=children,
               components=[comp("MeshRenderer", **r)])


def pivot(name, position, children, rotation=None):
    return obj(name, position=position, rotation=rotation, children=children)


def robot_form():
    blue, steel, dark = "#2e86c1", "#d5d8dc", "#1b2631"
    glow = "materials/glow.json"

    def arm(side):
        x = 0.62 * side
        return pivot("Arm" + ("L" if side < 0 else "R"), [x, 1.85, 0], [
            part("Upper", "Cube", [0, -0.38, 0], [0.26, 0.76, 0.28], blue),
            part("Fist", "Cube", [0, -0.86, 0], [0.32, 0.3, 0.32], steel),
        ])

    def leg(side):
        x = 0.24 * side
        return pivot("Leg" + ("L" if side < 0 else "R"), [x, 0.98, 0], [
            part("Thigh", "Cube", [0, -0.44, 0], [0.32, 0.88, 0.34], dark),
            part("Foot", "Cube", [0, -0.92, 0.08], [0.36, 0.12, 0.52], steel),
        ])

    return obj("RobotForm", scale=[0, 0, 0], children=[
        part("Pelvis", "Cube", [0, 1.02, 0], [0.74, 0.3, 0.46], dark),
        part("Torso", "Cube", [0, 1.55, 0], [0.98, 0.78, 0.56], blue),
        part("ChestLight", "Cube", [0, 1.62, 0.29], [0.34, 0.2, 0.04], material=glow),
        pivot("Head", [0, 2.0, 0], [
            part("Skull", "Cube", [0, 0.22, 0], [0.5, 0.44, 0.5], steel),
            part("Visor", "Cube", [0, 0.26, 0.26], [0.42, 0.12, 0.04], "#48c9b0"),
            part("Antenna", "Cylinder", [0.16, 0.56, 0], [0.04, 0.14, 0.04], "#e74c3c"),
        ]),
        arm(-1), arm(1), leg(-1), leg(1),
    ])


def tank_form():
    olive, light, dark = "#556b2f", "#7d9a3c", "#1c1c1c"
    return obj("TankForm", children=[
        part("Hull", "Cube", [0, 0.62, 0], [2.6, 0.5, 1.5], olive),
        part("Glacis", "Cube", [1.25, 0.55, 0], [0.5, 0.34, 1.5], light, rotation=[0, 0, 35]),
        part("TrackL", "Cube", [0, 0.36, -0.9], [2.9, 0.62, 0.42], dark),
        part("TrackR", "Cube", [0, 0.36, 0.9], [2.9, 0.62, 0.42], dark),
        pivot("Turret", [0, 1.0, 0], [
            part("Dome", "Cube", [0, 0.2, 0], [1.2, 0.42, 1.0], light),
            part("Hatch", "Cylinder", [-0.2, 0.45, 0.15], [0.4, 0.05, 0.4], olive),
            # The barrel points along the model's local X, its direction of travel.
            part("Barrel", "Cylinder", [1.25, 0.2, 0], [0.16, 0.75, 0.16], dark, rotation=[0, 0, -90]),
            part("Star", "Cube", [0, 0.2, 0.51], [0.3, 0.3, 0.02], "#f4d03f"),
        ]),
    ])


def plane_form():
    silver, red = "#d0d3d4", "#c0392b"
    return obj("PlaneForm", scale=[0, 0, 0], children=[
        part("Fuselage", "Capsule", [0, 1.1, 0], [0.7, 1.7, 0.7], silver, rotation=[0, 0, 90]),
        part("Wings", "Cube", [0.1, 1.05, 0], [1.1, 0.08, 4.8], silver),
        part("WingTipL", "Cube", [0.1, 1.05, -2.45], [1.1, 0.1, 0.14], red),
        part("WingTipR", "Cube", [0.1, 1.05, 2.45], [1.1, 0.1, 0.14], red),
        part("Tailplane", "Cube", [-1.45, 1.2, 0], [0.6, 0.06, 1.7], silver),
        part("TailFin", "Cube", [-1.5, 1.55, 0], [0.6, 0.7, 0.06], red),
        part("Cockpit", "Sphere", [0.55, 1.38, 0], [0.75, 0.42, 0.45], "#5dade2"),
        pivot("Propeller", [1.82, 1.1, 0], [
            part("Hub", "Sphere", [0, 0, 0], [0.22, 0.22, 0.22], red),
            part("Blade", "Cube", [0.02, 0, 0], [0.04, 1.6, 0.16], "#17202a"),
        ]),
    ])


# ---------------------------------------------------------------- its animator and clips

ANIM = "animations/robot/"
ROBOT_LIMBS = ["RobotForm/ArmL", "RobotForm/ArmR", "RobotForm/LegL", "RobotForm/LegR"]
FORMS = ["RobotForm", "TankForm", "PlaneForm"]
IDLE = {"Robot": "RobotIdle", "Tank": "TankIdle", "Plane": "PlaneFly"}


def keys(*pairs):
    return [{"time": t, "value": v} for t, v in pairs]


def track(path, position=None, rotation=None, scale=None):
    t = {"path": path}
    if position:
        t["position"] = position
    if rotation:
        t["rotation"] = rotation
    if scale:
        t["scale"] = scale
    return t


def clip(name, length, loop, tracks):
    write(ANIM + name + ".json", {"type": "animationClip", "name": name, "length": length, "loop": loop,
                                  "tracks": tracks})
    return ANIM + name + ".json"


def swing(t, a):
    return keys((0, [a, 0, 0]), (t / 2, [-a, 0, 0]), (t, [a, 0, 0]))


def limbs_walk(length, amplitude):
    """Legs swing against each other, arms against the legs."""
    return [track("RobotForm/LegL", rotation=swing(length, amplitude)),
            track("RobotForm/LegR", rotation=swing(length, -amplitude)),
            track("RobotForm/ArmL", rotation=swing(length, -amplitude * 0.8)),
            track("RobotForm/ArmR", rotation=swing(length, amplitude * 0.8))]


def rest_limbs():
    return [track(p, rotation=keys((0, [0, 0, 0]))) for p in ROBOT_LIMBS + ["RobotForm/Torso", "RobotForm/Head"]]


def morph(src, dst):
    """One model folds away, the other unfolds: 0.8 s."""
    tracks = []
    for form in FORMS:
        if form == src + "Form":
            tracks.append(track(form, scale=keys((0, [1, 1, 1]), (0.15, [1.08, 0.9, 1.08]), (0.4, [0, 0, 0]),
                                                 (0.8, [0, 0, 0]))))
        elif form == dst + "Form":
            tracks.append(track(form, scale=keys((0, [0, 0, 0]), (0.4, [0, 0, 0]), (0.68, [1.12, 1.12, 1.12]),
                                                 (0.8, [1, 1, 1]))))
        else:
            tracks.append(track(form, scale=keys((0, [0, 0, 0]))))
    if dst == "Robot":
        tracks += rest_limbs()
    return clip(src + "To" + dst, 0.8, False, tracks)


def robot_animator():
    states = []  # (name, clip)
    transitions = []  # (from, to, exitTime, [(parameter, mode, threshold)])

    def state(name, clip_path):
        states.append((name, clip_path))

    def go(src, dst, conditions=(), exit_time=-1):
        transitions.append((src, dst, exit_time, list(conditions)))

    # Locomotion in robot form: root motion walks it forward along its local z and turns it.
    state("RobotIdle", clip("RobotIdle", 2.0, True, rest_limbs() + [
        track("RobotForm/Head", rotation=keys((0, [0, -12, 0]), (1, [0, 12, 0]), (2, [0, -12, 0])))]))
    state("RobotWalk", clip("RobotWalk", 1.0, True, limbs_walk(1.0, 32) + [
        track("", position=keys((0, [0, 0, 0]), (1, [0, 0, 2.2])))]))
    state("RobotBack", clip("RobotBack", 1.2, True, limbs_walk(1.2, 22) + [
        track("", position=keys((0, [0, 0, 0]), (1.2, [0, 0, -1.4])))]))
    for side, sign in (("Left", -1), ("Right", 1)):
        state("RobotWalk" + side, clip("RobotWalk" + side, 1.0, True, limbs_walk(1.0, 32) + [
            track("", position=keys((0, [0, 0, 0]), (1, [0, 0, 2.0])),
                  rotation=keys((0, [0, 0, 0]), (1, [0, 70 * sign, 0])))]))
        state("RobotTurn" + side, clip("RobotTurn" + side, 1.0, True, limbs_walk(1.0, 12) + [
            track("", rotation=keys((0, [0, 0, 0]), (1, [0, 100 * sign, 0])))]))
    state("RobotAttack", clip("RobotAttack", 0.7, False, [
        track("RobotForm/ArmL", rotation=keys((0, [0, 0, 0]), (0.2, [-95, 0, 0]), (0.5, [-95, 0, 0]), (0.7, [0, 0, 0]))),
        track("RobotForm/ArmR", rotation=keys((0, [0, 0, 0]), (0.2, [-95, 0, 0]), (0.5, [-95, 0, 0]), (0.7, [0, 0, 0]))),
        track("RobotForm/ChestLight", scale=keys((0, [0.34, 0.2, 0.04]), (0.3, [0.7, 0.45, 0.04]),
                                                 (0.7, [0.34, 0.2, 0.04])))]))
    state("RobotPunch", clip("RobotPunch", 0.45, False, [
        track("RobotForm/ArmR", rotation=keys((0, [0, 0, 0]), (0.12, [-100, 0, 0]), (0.45, [0, 0, 0]))),
        track("RobotForm/Torso", rotation=keys((0, [0, 0, 0]), (0.12, [0, -20, 0]), (0.45, [0, 0, 0])))]))
    state("RobotHit", clip("RobotHit", 0.5, False, [
        track("RobotForm/Torso", rotation=keys((0, [0, 0, 0]), (0.1, [-14, 0, 6]), (0.5, [0, 0, 0]))),
        track("RobotForm/Head", rotation=keys((0, [0, 0, 0]), (0.1, [-25, 10, 0]), (0.5, [0, 0, 0])))]))

    # Tank and plane: the body is pushed by forces; the clips only dress it.
    state("TankIdle", None)
    state("TankFire", clip("TankFire", 0.5, False, [
        track("TankForm/Turret/Barrel", position=keys((0, [1.25, 0.2, 0]), (0.06, [0.85, 0.2, 0]), (0.5, [1.25, 0.2, 0]))),
        track("TankForm/Turret", rotation=keys((0, [0, 0, 0]), (0.06, [0, 0, 4]), (0.5, [0, 0, 0])))]))
    state("TankHit", clip("TankHit", 0.5, False, [
        track("TankForm", rotation=keys((0, [0, 0, 0]), (0.1, [6, 0, -3]), (0.25, [-4, 0, 2]), (0.5, [0, 0, 0])))]))
    spin = keys((0, [0, 0, 0]), (0.05, [90, 0, 0]), (0.1, [180, 0, 0]), (0.15, [270, 0, 0]), (0.2, [360, 0, 0]))
    state("PlaneFly", clip("PlaneFly", 0.2, True, [track("PlaneForm/Propeller", rotation=spin)]))
    roll = keys((0, [0, 0, 0]), (0.25, [90, 0, 0]), (0.5, [180, 0, 0]), (0.75, [270, 0, 0]), (1.0, [360, 0, 0]))
    state("PlaneRoll", clip("PlaneRoll", 1.0, False, [track("PlaneForm", rotation=roll),
                                                      track("PlaneForm/Propeller", rotation=spin)]))
    state("PlaneHit", clip("PlaneHit", 0.5, False, [
        track("PlaneForm", rotation=keys((0, [0, 0, 0]), (0.1, [0, 0, 10]), (0.3, [0, 0, -6]), (0.5, [0, 0, 0])))]))
    for src in ("Robot", "Tank", "Plane"):
        for dst in ("Robot", "Tank", "Plane"):
            if src != dst:
                state(src + "To" + dst, morph(src, dst))
                # Form keys pressed during the morph wait for it to end.
                go(src + "To" + dst, IDLE[dst], exit_time=1)

    f, t = "Forward", "Turn"
    moves = [
        ("RobotWalkLeft", [(f, "greater", 0.1), (t, "less", -0.1)]),
        ("RobotWalkRight", [(f, "greater", 0.1), (t, "greater", 0.1)]),
        ("RobotWalk", [(f, "greater", 0.1), (t, "greater", -0.1), (t, "less", 0.1)]),
        ("RobotBack", [(f, "less", -0.1)]),
        ("RobotTurnLeft", [(f, "greater", -0.1), (f, "less", 0.1), (t, "less", -0.1)]),
        ("RobotTurnRight", [(f, "greater", -0.1), (f, "less", 0.1), (t, "greater", 0.1)]),
        ("RobotIdle", [(f, "greater", -0.1), (f, "less", 0.1), (t, "greater", -0.1), (t, "less", 0.1)]),
    ]
    robot_moves = [m[0] for m in moves]
    actions = {"Robot": {"Attack": "RobotAttack", "Punch": "RobotPunch", "Hit": "RobotHit"},
               "Tank": {"Attack": "TankFire", "Punch": "TankFire", "Hit": "TankHit"},
               "Plane": {"Attack": "PlaneRoll", "Punch": "PlaneRoll", "Hit": "PlaneHit"}}
    groups = {"Robot": robot_moves + ["RobotAttack", "RobotPunch", "RobotHit"],
              "Tank": ["TankIdle", "TankFire", "TankHit"],
              "Plane": ["PlaneFly", "PlaneRoll", "PlaneHit"]}
    for form, members in groups.items():
        for s in members:
            for other in ("Robot", "Tank", "Plane"):
                # The same form again only starts its idle over, so the trigger is used up.
                go(s, IDLE[form] if other == form else form + "To" + other, [(other, "trigger", 0)])
            if s in (IDLE[form],) or s in robot_moves:
                for trig, dst in actions[form].items():
                    go(s, dst, [(trig, "trigger", 0)])
            elif s in actions[form].values():
                go(s, IDLE[form], exit_time=1)
    for s in robot_moves:
        for dst, conditions in moves:
            if dst != s:
                go(s, dst, conditions)

    names = ["Robot", "Tank", "Plane", "Attack", "Punch", "Hit", "Forward", "Turn"]
    types = ["trigger"] * 6 + ["float", "float"]
    fields = dict(applyRootMotion=False, defaultState="TankIdle",
                  parameters=[{"name": n, "type": t, "default": 0} for n, t in zip(names, types)],
                  states=[{"name": s[0], "motion": "clip" if s[1] else "none", "clip": s[1]} for s in states],
                  transitions=[{"from": x[0], "to": x[1], "exitTime": x[2],
                                "conditions": [{"parameter": c[0], "mode": c[1], "threshold": c[2]} for c in x[3]]}
                               for x in transitions])
    return comp("Animator", **fields)


def transforming_robot(position):
    return obj("TransformingRobot", position=position, children=[
        robot_form(), tank_form(), plane_form(),
        # Where the camera wants to be: behind and to the left, so it watches the robot walk
        # (along its z) and the tank and plane drive and fly (along its x) alike.
        obj("CameraTarget", position=[-6, 4, -6], rotation=[20, 45, 0]),
    ], components=[
        # It starts as a tank: the body is set up for one, as the scene must do for the first form.
        comp("Rigidbody", mass=20, drag=1.2, angularDrag=4, constraints=FREEZE_ROT_X | FREEZE_ROT_Z),
        comp("BoxCollider", center=[0, 0.8, 0], size=[2.4, 1.6, 1.8], material="physics/treads.json"),
        robot_animator(),
        comp("TransformingRobotCharacter", robotSpeed=1, tankSpeed=7000, tankRotateSpeed=9000, planeSpeed=12000,
             planeRotateSpeed=2500),
        comp("TransformingRobotUserController"),
    ])


# ---------------------------------------------------------------- the yard


def door(position):
    """A gate in the wall whose panel slides up while the robot is within 7 m."""
    panel_closed, panel_open = [0, 2.0, 0], [0, 5.6, 0]
    opening = clip("GateOpen", 0.9, False, [track("Panel", position=keys((0, panel_closed), (0.9, panel_open)))])
    closing = clip("GateClose", 0.9, False, [track("Panel", position=keys((0, panel_open), (0.9, panel_closed)))])
    closed = clip("GateClosed", 0.1, False, [track("Panel", position=keys((0, panel_closed)))])
    near = [("character_nearby", "true")]
    far = [("character_nearby", "false")]
    trans = [("Closed", "Opening", near), ("Opening", "Closing", far), ("Closing", "Opening", near)]
    animator = comp("Animator", applyRootMotion=False, defaultState="Closed",
                    parameters=[{"name": "character_nearby", "type": "bool", "default": 0}],
                    states=[{"name": n, "motion": "clip", "clip": c}
                            for n, c in (("Closed", closed), ("Opening", opening), ("Closing", closing))],
                    transitions=[{"from": x[0], "to": x[1], "exitTime": -1,
                                  "conditions": [{"parameter": x[2][0][0], "mode": x[2][0][1], "threshold": 0}]}
                                 for x in trans])
    return obj("Gate", position=position, children=[
        box("PostL", [-3.4, 2.5, 0], [0.8, 5, 0.8], "#7f8c8d"),
        box("PostR", [3.4, 2.5, 0], [0.8, 5, 0.8], "#7f8c8d"),
        box("Lintel", [0, 5.3, 0], [7.6, 0.6, 0.8], "#616a6b"),
        obj("Panel", position=panel_closed, scale=[6.0, 4.0, 0.3], components=[
            comp("MeshRenderer", mesh="Cube", color="#d35400"), comp("BoxCollider")], children=[
            obj("Stripe", position=[0, 0.25, -0.6], scale=[1, 0.08, 0.2],
                components=[comp("MeshRenderer", mesh="Cube", color="#f4d03f")])]),
        obj("Sign", position=[0, 6.2, 0], components=[
            comp("TextMesh", text="AUTO GATE", characterSize=0.6, color="#f4d03f", faceCamera=False)]),
        box("WallL", [-14, 2, 0], [20, 4, 0.8], "#95a5a6"),
        box("WallR", [14, 2, 0], [20, 4, 0.8], "#95a5a6"),
    ], components=[animator,
                   comp("AutoOpenDoor", character="/TransformingRobot", distanceToOpen=7)])


def turntable(position):
    """A showpiece that eases round to straight and follows mouse drags."""
    return obj("Turntable", position=position, children=[
        box("Plinth", [0, 0.4, 0], [3, 0.8, 3], "#34495e"),
        obj("Showpiece", position=[0, 2.2, 0], rotation=[25, 60, 15], components=[
            comp("rotate", speed=4, friction=0.5, lerpSpeed=1.5)], children=[
            part("Core", "Cube", [0, 0, 0], [1.2, 1.2, 1.2], "#8e44ad"),
            part("Ring", "Cylinder", [0, 0, 0], [2.2, 0.08, 2.2], "#f5b041"),
            part("Spike", "Cylinder", [0, 1.0, 0], [0.18, 0.5, 0.18], "#ecf0f1"),
        ]),
        obj("Label", position=[0, 4.3, 0], components=[
            comp("TextMesh", text="DRAG ME", characterSize=0.45, color="#f5b041")]),
    ])


def crates():
    out = []
    colors = ["#a04000", "#b9770e", "#9c640c"]
    for i, (x, z) in enumerate([(6, 8), (7.2, 8.4), (6.5, 9.6), (-7, 12), (-6, 13.3)]):
        out.append(obj("Crate%d" % i, tag="CanBeRigidbody", position=[x, 0.6, z], scale=[1.2, 1.2, 1.2], components=[
            comp("MeshRenderer", mesh="Cube", color=colors[i % 3]), comp("BoxCollider"), comp("Rigidbody", mass=8)]))
    return out


def touch_controls():
    """For touch screens: a stick for the two axes and a button for each of the robot's operations."""
    robot = "/TransformingRobot"

    def op(name, caption, method, x, y, color):
        return button(name, rect((1, 0), (1, 0), (x, y), (120, 80)), caption, color,
                      click=(robot, "TransformingRobotCharacter", method), caption_size=22)
    return obj("TouchControls", children=[
        obj("Joystick", components=[rect((0, 0), (0, 0), (170, 170), (240, 240)), comp("Image", color="#ffffff30"),
                                    comp("Joystick", handle="/TouchControls/Joystick/Handle", radius=90)],
            children=[obj("Handle", components=[centred((0, 0), (100, 100)), comp("Image", color="#ffffff80",
                                                                                   raycastTarget=False)])]),
        op("RobotButton", "ROBOT", "Robot", -340, 250, "#2e86c1cc"),
        op("TankButton", "TANK", "Tank", -210, 250, "#556b2fcc"),
        op("PlaneButton", "PLANE", "Plane", -80, 250, "#7f8c8dcc"),
        op("AttackButton", "ATTACK", "Attack", -340, 150, "#c0392bcc"),
        op("PunchButton", "PUNCH", "Punch", -210, 150, "#d35400cc"),
        op("HitButton", "HIT", "Hit", -80, 150, "#7d3c98cc"),
    ], components=[comp("Canvas", scaleMode="ScaleWithScreenSize", referenceResolution=[1280, 720],
                        matchWidthOrHeight=0.5)])


def scene():
    objects = [
        obj("Environment", components=[comp("RenderSettings", fog=True, fogColor="#c8d6e0", fogMode="Linear",
                                            fogStartDistance=50, fogEndDistance=180, skyColor="#4f86c6",
                                            horizonColor="#d6e4ee", ambientLight="#60656d")]),
        obj("Sun", rotation=[48, -35, 0], components=[comp("Light", type="Directional", color="#fff1dc",
                                                              intensity=1.15)]),
        obj("Ground", position=[0, -0.5, 0], scale=[160, 1, 160], components=[
            comp("MeshRenderer", mesh="Cube", color="#55604f"), comp("BoxCollider")]),
        obj("Yard", position=[0, 0.01, 8], scale=[34, 0.02, 36], components=[
            comp("MeshRenderer", mesh="Cube", color="#3b3f45")]),
        *[obj("Marking%d" % i, position=[0, 0.03, -6 + i * 5], scale=[0.35, 0.02, 2.4],
              components=[comp("MeshRenderer", mesh="Cube", color="#f7dc6f")]) for i in range(6)],
        box("Ramp", [-10, 0.9, 2], [6, 0.3, 9], "#5d6d7e", rotation=[-12, 0, 0]),
        box("Hangar", [18, 3, 10], [10, 6, 12], "#aab7b8"),
        box("Tower", [-18, 6, 22], [5, 12, 5], "#85929e"),
        door([0, 0, 24]),
        turntable([-8, 0, -6]),
        *crates(),
        transforming_robot([0, 0.05, 0]),
        obj("RobotCamera", tag="MainCamera", position=[-6, 4, -6], rotation=[20, 45, 0], components=[
            comp("Camera", fieldOfView=60, nearClipPlane=0.1, farClipPlane=300, clearFlags="Skybox"),
            comp("AudioListener"),
            comp("TransformingRobotCameraScript", target="/TransformingRobot/CameraTarget", turnSpeed=2.5,
                 speed=4, pivot="/TransformingRobot", pivotHeight=1.2)]),
        # A flare fired as the demo opens: bright for a moment, then out for good.
        obj("Flare", position=[3, 3, 6], components=[
            comp("Light", type="Point", color="#ff7b29", intensity=4, range=0),
            comp("light_delete", timeout=0.6, Light="/Flare")], children=[
            part("Bulb", "Sphere", [0, 0, 0], [0.3, 0.3, 0.3], material="materials/glow.json")]),
        obj("Help", position=[0.02, 0.97, 1], components=[
            comp("GuiText", text="P plane   R robot   T tank   W/S A/D drive   Fire1 attack   Fire2 punch   H hit",
                 fontSize=18, color="#ffffff")]),
        touch_controls(),
    ]
    return {"type": "scene", "name": "RobotDemo", "objects": objects}


if __name__ == "__main__":
    write("physics/treads.json", {"type": "physicMaterial", "staticFriction": 0.25, "dynamicFriction": 0.2,
                                  "bounciness": 0})
    write("scenes/RobotDemo.json", scene())
    print("wrote assets/scenes/RobotDemo.json")
