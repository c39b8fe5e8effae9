#!/usr/bin/env python3
"""Writes assets/scenes/GamePlay.json and the mission's templates and assets.

The mission scene is large and regular (ten levels, ten spawn points, a HUD with many
dialogs), so it is generated here rather than edited by hand. Run it after changing the
layout: python3 tools/make_gameplay_scene.py
"""
import json
import os

import mission_levels
import player_model
from scene_kit import box, comp, facade_assets, obj

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


# ---------------------------------------------------------------- UI helpers

def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(anchor_min), anchorMax=list(anchor_max),
                anchoredPosition=list(pos), sizeDelta=list(size), pivot=list(pivot))


def centred(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def panel(name, r, color, children=None, active=True, extra=None):
    comps = [r, comp("Image", color=color)]
    if extra:
        comps += extra
    return obj(name, components=comps, children=children, active=active)


def label(name, r, text, size=28, color="#ffffff", align="MiddleCenter", active=True):
    return obj(name, active=active, components=[r, comp("Text", text=text, fontSize=size, color=color,
                                                        alignment=align, raycastTarget=False)])


def button(name, r, caption, color="#2a6fdb", click=None, pressed=None, released=None, caption_size=26):
    fields = {}
    for prefix, call in (("onClick", click), ("onPressed", pressed), ("onReleased", released)):
        if not call:
            continue
        target, component, method = call[:3]
        fields[prefix] = {"target": target, "component": component, "method": method}
        if len(call) > 3:
            arg = call[3]
            kind = {bool: "bool", int: "int", float: "float", str: "string"}[type(arg)]
            fields[prefix][kind] = arg
    return obj(name, components=[r, comp("Image", color=color), comp("Button", **fields)],
               children=[label("Label", rect((0, 0), (1, 1)), caption, caption_size)])


HUD = "/Canvas"
GAME = "/GamePlay"
PLAYER = "/Player"


def dialog(name, title, text_name, buttons, active=False):
    kids = [label("Title", rect((0, 1), (1, 1), (0, -50), (0, 80)), title, 40)]
    if text_name:
        kids.append(label(text_name, rect((0, 0), (1, 1), (0, 20), (-60, -160)), "", 28))
    # Narrow enough to stay clear of the minimap in the top-right corner, also on a 5:3 screen.
    x = -(len(buttons) - 1) * 225
    for b in buttons:
        kids.append(button(b[0], rect((0.5, 0), (0.5, 0), (x // 2, 60), (205, 70)), b[1], click=b[2]))
        x += 450
    return panel(name, centred((0, 0), (680, 420)), "#101820e6", kids, active=active)


def hud():
    ok = ("OkButton", "OK", (HUD, "UIScript", "BtnOk"))
    main_menu = ("MainMenuButton", "Main Menu", (HUD, "UIScript", "Btn_MainMenu"))
    controls = [
        obj("Joystick", components=[rect((0, 0), (0, 0), (170, 170), (260, 260)), comp("Image", color="#ffffff30"),
                                    comp("Joystick", handle="/Canvas/RobotControls/Joystick/Handle", radius=100)],
            children=[obj("Handle", components=[centred((0, 0), (110, 110)), comp("Image", color="#ffffff80",
                                                                                   raycastTarget=False)])]),
        # Dragging on the right half of the screen turns the camera: a touch area, not a picture,
        # so its image and knob are clear.
        obj("LookPad", components=[rect((0.5, 0.25), (1, 0.8)), comp("Image", color="#ffffff00"),
                                   comp("Joystick", handle="/Canvas/RobotControls/LookPad/Knob", radius=160,
                                        horizontalAxis="Mouse X", verticalAxis="Mouse Y")],
            children=[obj("Knob", components=[centred((0, 0), (60, 60)), comp("Image", color="#ffffff00",
                                                                               raycastTarget=False)])]),
        button("FireButton", rect((1, 0), (1, 0), (-150, 150), (170, 170)), "FIRE", "#c0392bcc",
               pressed=(GAME, "GamePlayScript", "shoot", True), released=(GAME, "GamePlayScript", "shoot", False)),
        button("HoseButton", rect((1, 0), (1, 0), (-340, 110), (150, 150)), "HOSE", "#2980b9cc",
               pressed=("/Player/RobotModel", "PlayerAnimationController", "EnableHose"),
               released=("/Player/RobotModel", "PlayerAnimationController", "DisableHose")),
        button("SwitchButton", rect((1, 0), (1, 0), (-150, 330), (130, 90)), "CAR", "#7f8c8dcc",
               click=(GAME, "GamePlayScript", "Change_Player")),
        *weapon_controls(),
    ]
    car_controls = [
        label("EnemyCount1", rect((0, 1), (0, 1), (150, -40), (260, 50)), "", 30),
        label("TimeText1", rect((0.5, 1), (0.5, 1), (0, -40), (300, 50)), "", 34),
        button("RobotButton", rect((1, 0), (1, 0), (-150, 330), (130, 90)), "ROBOT", "#7f8c8dcc",
               click=(GAME, "GamePlayScript", "Change_Player")),
        *vehicle_pedals(),
    ]
    children = [
        label("EnemyCount", rect((0, 1), (0, 1), (150, -40), (260, 50)), "", 30),
        label("TimeText", rect((0.5, 1), (0.5, 1), (0, -40), (300, 50)), "", 34),
        obj("FireBar", components=[rect((0.5, 1), (0.5, 1), (0, -95), (400, 26)), comp("Image", color="#ff5a1f",
                                                                                        type="Filled",
                                                                                        fillMethod="Horizontal",
                                                                                        fillAmount=1,
                                                                                        raycastTarget=False)]),
        label("WELLDONE", centred((0, 120), (700, 120)), "WELL DONE!", 72, "#ffd23f", active=False),
        label("FireWarning", rect((0.5, 1), (0.5, 1), (0, -135), (700, 40)), "Target destroyed: put out the fire!",
              26, "#ffb347", active=False),
        *health_hud(),
        # A canvas of its own, so the prison's take-over can hide the touch controls alone.
        obj("RobotControls", tag="PlayerUI", components=[rect((0, 0), (1, 1)), comp("Canvas"), weapon_hud()],
            children=controls + [heat_caption()]),
        obj("CarControls", components=[rect((0, 0), (1, 1))], children=car_controls, active=False),
        button("PauseButton", rect((1, 1), (1, 1), (-60, -50), (90, 70)), "II", "#34495ecc",
               click=(HUD, "UIScript", "Btn_Paused")),
        panel("Transition", rect((0, 0), (1, 1)), "#00000000", active=False),
        dialog("InfoDialog", "MISSION", "InfoText", [ok], active=False),
        dialog("PauseDialog", "PAUSED", None, [("ResumeButton", "Resume", (HUD, "UIScript", "Btn_Resume")), main_menu]),
        dialog("SuccessDialog", "MISSION COMPLETE", None,
               [("NextButton", "Next", (HUD, "UIScript", "Btn_Next")), main_menu,
                ("LevelsButton", "Levels", (HUD, "UIScript", "BtnLevels"))]),
        dialog("FailedDialog", "MISSION FAILED", None,
               [("RestartButton", "Restart", (HUD, "UIScript", "Btn_Restart")), main_menu]),
        panel("FadePanel", rect((0, 0), (1, 1)), "#000000b0", active=False),
        panel("LoadingScreen", rect((0, 0), (1, 1)), "#0b0f14", active=False, children=[
            label("LoadingText", centred((0, 60), (600, 60)), "Loading...", 36),
            obj("LoadingBar", active=False, components=[
                centred((0, -20), (600, 30)),
                comp("Image", color="#2ecc71", type="Filled", fillMethod="Horizontal", fillAmount=0)]),
        ]),
    ]
    ui = comp("UIScript",
              btn_pause="/Canvas/PauseButton", dia_pause="/Canvas/PauseDialog", dia_success="/Canvas/SuccessDialog",
              dia_failed="/Canvas/FailedDialog", fadePanel="/Canvas/FadePanel", infoDia="/Canvas/InfoDialog",
              infoText="/Canvas/InfoDialog/InfoText", enemyCount="/Canvas/EnemyCount", TimeText="/Canvas/TimeText",
              enemyCount1="/Canvas/CarControls/EnemyCount1", TimeText1="/Canvas/CarControls/TimeText1",
              loadingScreenBG="/Canvas/LoadingScreen", fillImage="/Canvas/LoadingScreen/LoadingBar")
    return obj("Canvas", tag="Canvas", children=children,
               components=[comp("Canvas", scaleMode="ScaleWithScreenSize", referenceResolution=[1280, 720],
                                matchWidthOrHeight=0.5), ui])


# ---------------------------------------------------------------- the world

CITY_COLORS = ["#8d99ae", "#6d7b8d", "#a3a8b4", "#b08968", "#7f5539", "#9a8c98"]


def city_block():
    """The city centre round the origin: level 1's street, and what every briefing shows."""
    city = mission_levels.city_centre()
    mark_navigation(city["children"])
    # Walls are kept as far from the walkable area as the robots are wide.
    city["components"] = [comp("NavMeshSurface", walkable=True),
                          comp("NavMeshBakeSettings", agentRadius=0.8, agentHeight=2.6)]
    return city


WALKABLE = ("Ground", "Street", "MainStreet", "CrossStreet", "Plaza", "Sand", "Yard")


WALKERS = ("NavMeshAgent", "Robot_Move", "AICharacter")


def walks(o):
    """Whether `o` or anything under it finds its own way about the streets."""
    return any(c["type"] in WALKERS for c in o.get("components", [])) or any(walks(k) for k in o.get("children", []))


def mark_navigation(city_objects):
    """Robots walk the ground and streets; every solid thing standing on them is cut out.

    Walkers and their squads get no surface of their own: they ride a body, so they add nothing
    to the mesh (the level's own surface covers them anyway), and a surface on each of them would
    ask for the district to be baked again every time one falls or comes on."""
    for o in city_objects:
        if any(c["type"] == "NavMeshSurface" for c in o.get("components", [])):
            continue  # marked where it was made
        if walks(o):
            continue
        o.setdefault("components", []).append(comp("NavMeshSurface", walkable=o["name"] in WALKABLE))


def animator(params, states, transitions):
    """An Animator from (name, type, default), (name, motion, targets, amplitude, length) and
    (from, to, exit time, [(parameter, mode)]) rows."""
    fields = {
        "parameters": [{"name": p[0], "type": p[1], "default": p[2]} for p in params],
        "states": [{"name": st[0], "motion": st[1], "targets": [t.strip() for t in st[2].split(",")] if st[2] else [],
                    "amplitude": st[3], "length": st[4]} for st in states],
        "transitions": [{"from": t[0], "to": t[1], "exitTime": t[2],
                         "conditions": [{"parameter": parameter, "mode": mode} for parameter, mode in t[3]]}
                        for t in transitions],
        "defaultState": states[0][0], "applyRootMotion": False,
    }
    return comp("Animator", **fields)


ENEMY_ROBOT = {"health": 100, "hit_damage": 50, "stop_distance": 6, "shoot_distance": 16, "gun_power": 2,
               "gun_rate": 0.6, "turret_speed": 3, "walk_speed": 2.2}


def enemy_robot(name, path, position=None, rotation=None):
    """The enemy robot: two walking legs under a hull, a turret that turns toward the player with
    twin guns (muzzle flash and light each), its "Weapon" parts taking bullets, a navigation agent
    and an animator whose "CanWalk" swings the legs. `path` is the root's path in its file."""
    r = ENEMY_ROBOT
    metal, dark, accent = "#7b8a8b", "#2c3e50", "#c0392b"

    def leg(side):
        x = 0.42 * side
        return obj("Leg" + ("L" if side < 0 else "R"), position=[x, 1.0, 0], children=[
            obj("Thigh", position=[0, -0.3, 0], scale=[0.32, 0.6, 0.36],
                components=[comp("MeshRenderer", mesh="Cube", color=dark)]),
            obj("Shin", position=[0, -0.72, 0.04], scale=[0.26, 0.5, 0.3],
                components=[comp("MeshRenderer", mesh="Cylinder", color=metal)]),
            obj("Foot", position=[0, -0.94, 0.12], scale=[0.42, 0.12, 0.62],
                components=[comp("MeshRenderer", mesh="Cube", color=dark)]),
        ])

    def gun(side):
        gname = "Gun" + ("L" if side < 0 else "R")
        gpath = path + "/Turret/" + gname
        return obj(gname, position=[0.62 * side, -0.02, 0.25], children=[
            obj("Barrel", position=[0, 0, 0.45], rotation=[90, 0, 0], scale=[0.16, 0.5, 0.16],
                components=[comp("MeshRenderer", mesh="Cylinder", color="#17202a")]),
            obj("Housing", position=[0, 0, 0], scale=[0.3, 0.3, 0.45],
                components=[comp("MeshRenderer", mesh="Cube", color=accent)]),
            obj("Muzzle", position=[0, 0, 1.0], components=[
                comp("ParticleSystem", playOnAwake=False, emissionRate=900, startLifetime=0.09, startSpeed=6,
                     spreadAngle=22, startSize=0.7, sizeStart=1.3, sizeEnd=0.2, colorStart="#fffbe0",
                     colorEnd="#ff7b0000", maxParticles=80),
                comp("Light", type="Point", color="#ffb347", intensity=2, range=0),
                comp("AudioSource", spatialBlend=1, playOnAwake=False, minDistance=4, maxDistance=80),
                comp("ShotSound", gun=gpath, clip="audio/robotShot.json", source=gpath + "/Muzzle"),
            ]),
        ], components=[
            comp("Robot_Gun", hitPower=r["gun_power"], RateOfSpeed=r["gun_rate"], Accuracy=0.01,
                 spawn=gpath + "/Muzzle", lookAt=gpath + "/Muzzle", _MuzzleFlash=[gpath + "/Muzzle"],
                 _Light=[gpath + "/Muzzle"], robot_move=path),
        ])

    turret = obj("Turret", tag="Weapon", position=[0, 2.25, 0], children=[
        obj("Dome", scale=[1.0, 0.55, 1.05], components=[comp("MeshRenderer", mesh="Sphere", color=accent)]),
        obj("Visor", position=[0, 0.05, 0.46], scale=[0.62, 0.14, 0.12],
            components=[comp("MeshRenderer", mesh="Cube", color="#f4d03f", material="materials/glow.json")]),
        obj("Antenna", position=[-0.3, 0.5, -0.25], scale=[0.04, 0.5, 0.04],
            components=[comp("MeshRenderer", mesh="Cylinder", color="#17202a")]),
        gun(-1), gun(1),
    ], components=[comp("BoxCollider", size=[1.5, 0.6, 1.1])])
    parts = [
        obj("Hull", tag="Weapon", position=[0, 1.45, 0], children=[
            obj("Plate", scale=[1.25, 0.85, 0.9], components=[comp("MeshRenderer", mesh="Cube", color=metal)]),
            obj("Chest", position=[0, 0.05, 0.46], scale=[0.7, 0.45, 0.06],
                components=[comp("MeshRenderer", mesh="Cube", color=dark)]),
        ], components=[comp("BoxCollider", size=[1.25, 0.85, 0.9])]),
        # The legs' hit box: shots at the legs count as well.
        obj("Chassis", tag="Weapon", position=[0, 0.55, 0], components=[comp("BoxCollider", size=[1.2, 1.1, 0.8])]),
        obj("Hips", position=[0, 1.0, 0], scale=[0.95, 0.22, 0.55],
            components=[comp("MeshRenderer", mesh="Cube", color=dark)]),
        leg(-1), leg(1), turret,
        obj("HealthLabel", position=[0, 3.2, 0], components=[
            comp("TextMesh", text=str(r["health"]), characterSize=0.45, color="#ff6b6b")]),
    ]
    walk = animator([("CanWalk", "bool", 0)],
                    [("Idle", "none", "", 0, 0), ("Walk", "walk", "LegL,LegR", 28, 0.9)],
                    [("Idle", "Walk", -1, [("CanWalk", "true")]), ("Walk", "Idle", -1, [("CanWalk", "false")])])
    return obj(name, tag="Enemy", position=position, rotation=rotation, children=parts, components=[
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("BoxCollider", isTrigger=True, center=[0, 1.3, 0], size=[1.5, 2.6, 1.2]),
        comp("AudioSource", spatialBlend=1, playOnAwake=False),
        comp("NavMeshAgent", speed=r["walk_speed"], acceleration=6, angularSpeed=160, radius=0.8, height=2.6,
             stoppingDistance=r["stop_distance"]),
        walk,
        comp("Robot_Destroy", Robot_health=float(r["health"]), sniperrifle_damage=r["hit_damage"],
             explosion_damage=10, firedamage=1, knifedamage=10, ragdoll="templates/RobotRagdoll.json",
             robot_health=path + "/HealthLabel", audioSource=path, deathSound="audio/explosion.json"),
        comp("Robot_Move", stop_distance=r["stop_distance"], shoot_distance=r["shoot_distance"]),
        comp("Robot_RotateTop", RotationSpeedTop=r["turret_speed"], top=path + "/Turret"),
    ])


class LevelKit:
    """What the districts take from this scene: its enemy robot, as strong as the level asks."""

    @staticmethod
    def robot(name, path, position, health=None, active=True, rotation=(0, 180, 0), gun_power=None, gun_rate=None):
        r = enemy_robot(name, path, position, list(rotation))

        def guns(o):
            for c in o.get("components", []):
                if c["type"] == "Robot_Gun":
                    yield c["fields"]
            for k in o.get("children", []):
                yield from guns(k)
        for g in guns(r):
            if gun_power is not None:
                g["hitPower"] = gun_power
            if gun_rate is not None:
                g["RateOfSpeed"] = gun_rate
        if health is not None:
            for c in r["components"]:
                if c["type"] == "Robot_Destroy":
                    c["fields"]["Robot_health"] = float(health)
            for part in r["children"]:
                if part["name"] == "HealthLabel":
                    part["components"][0]["fields"]["text"] = str(health)
        if not active:
            r["active"] = False
        return r


def levels():
    """Each level's district, its streets walkable and everything standing on them cut out."""
    root = mission_levels.levels(LevelKit)
    for level in root["children"]:
        mark_navigation(level["children"])
        # The level's own walkable parts, and its other solid things as obstacles.
        level["components"] = [comp("NavMeshSurface", walkable=False)] + level.get("components", [])
    return root


def spawn_points():
    return mission_levels.spawn_points()


def player():
    camera = obj("PlayerCamera", position=[0, 1.6, -3.0], components=[
        comp("AudioListener"),
        comp("ThirdPersonCamera", target="/Player", distance=3.4, height=1.7, shoulder=1.05, startPitch=5, minPitch=-30,
             maxPitch=60),
        *camera_scope_components(),
    ], children=[
        camera_lens(),
        obj("Hose", active=False, position=[0.2, -0.35, 1.2], rotation=[-3, 0, 0], components=[
            comp("ParticleSystem", emissionRate=150, startLifetime=1.8, startSpeed=24, spreadAngle=2, startSize=0.25,
                 sizeStart=1, sizeEnd=2.2, colorStart="#d6eaf8", colorEnd="#5dade240", gravityModifier=0.1,
                 collision=True, maxParticles=400),
            comp("newcollision", imge="/Canvas/FireBar", WELLDONE="/Canvas/WELLDONE", script="/Canvas",
                 Levels="/Levels"),
        ]),
        weapons(),
    ])
    model = obj("RobotModel", components=[
        player_animator(),
        comp("PlayerAnimationController", hose="/PlayerCamera/Hose"),
    ], children=player_model.parts())
    body = obj("Player", tag="Player", children=[model], components=[
        comp("CharacterController", radius=0.45, height=2.2, stepOffset=0.3),
        comp("ThirdPersonController", cameraTransform="/PlayerCamera", walkSpeed=4),
        comp("CharacterHealth"),
        comp("PlayerBulletReceiver"),
        *burning_health(),
        disabled(comp("MouseLook", sensitivityX=15, sensitivityY=15)),
    ])
    return [body, camera]


def camera_lens():
    """The player's view. A child of the camera rig, so the "Die" clip can drop and roll it
    while the rig goes on following the player."""
    return obj("Lens", tag="MainCamera", components=[
        comp("Camera", fieldOfView=60, nearClipPlane=0.1, farClipPlane=400, clearFlags="Skybox"),
        comp("Animation", clips=["animations/PlayerCameraDie.json"], playAutomatically=False),
        lens_look(),
    ])


def player_animator():
    """The hose flags, and a flinch toward the side a hit came from."""
    hit_states = [("HitFront", "fall", "Torso,Head", -14, 0.22), ("HitBack", "fall", "Torso,Head", 14, 0.22),
                  ("HitLeft", "turn", "Torso,Head", -28, 0.22), ("HitRight", "turn", "Torso,Head", 28, 0.22)]
    params = [("Pipe", "bool", 0), ("Fire", "bool", 0), ("Water", "bool", 0)] + \
             [(st[0], "trigger", 0) for st in hit_states]
    transitions = [("*", st[0], -1, [(st[0], "trigger")]) for st in hit_states] + \
                  [(st[0], "Idle", 1, []) for st in hit_states]
    return animator(params, [("Idle", "none", "", 0, 0)] + hit_states, transitions)


def burning_health():
    """Fire volumes burn the player: the health number on screen, the black overlay and the
    camera's "Die" clip when it runs out."""
    return [comp("Health", HP="/FireShield", fire_damage=1, camera="/PlayerCamera/Lens"),
            comp("Health_BlackTexture")]


def health_hud():
    """The player's health bar under the counters, its number, the red flash of a hit, and the
    heat the player can still take in fire (Health's number)."""
    return [
        obj("HitFlash", active=False, components=[rect((0, 0), (1, 1)),
                                                 comp("Image", color="#e7000000", raycastTarget=False)]),
        label("HealthCaption", rect((0, 1), (0, 1), (60, -88), (100, 30)), "HEALTH", 20, "#ecf0f1"),
        panel("HealthBack", rect((0, 1), (0, 1), (230, -88), (200, 22)), "#00000080"),
        obj("HealthFill", components=[rect((0, 1), (0, 1), (230, -88), (194, 16)),
                                      comp("Image", color="#2ecc71", type="Filled", fillMethod="Horizontal",
                                           fillAmount=1, raycastTarget=False)]),
        label("HealthValue", rect((0, 1), (0, 1), (365, -88), (60, 30)), "100", 24),
        obj("HealthBar", components=[comp("PlayerHealthBar", health="/Player", fill="/Canvas/HealthFill",
                                          value="/Canvas/HealthValue", hitFlash="/Canvas/HitFlash",
                                          flashAlpha=0.2, flashTime=0.25)]),
    ]


HEAT_POINT = (0.082, 1 - 122 / 720)  # where Health's number starts, in fractions of the screen


def heat_caption():
    """The number's caption. Among the robot's own controls, so it goes with them in the vehicle
    form and in the prison cell; anchored at the number's own point of the screen (a legacy
    text is placed in fractions, not in canvas units), so the two meet at every screen size."""
    return label("HeatCaption", rect(HEAT_POINT, HEAT_POINT, (-8, 0), (100, 26), pivot=(1, 0.5)), "HEAT", 18,
                 "#ffb347", align="MiddleRight")


CAR = "/PlayerCar"


def vehicle_pedals():
    """The vehicle form's on-screen controls: steer on the left, throttle, reverse and brake on
    the right. Each holds its value while pressed and hands back to the keys or pad on release."""
    def pedal(name, r, caption, method, on, off, color):
        return button(name, r, caption, color, pressed=(CAR, "VehicleController", method, on),
                      released=(CAR, "VehicleController", method, off))
    return [
        pedal("SteerLeft", rect((0, 0), (0, 0), (110, 130), (150, 150)), "<", "setSteer", -1.0, 0.0, "#ffffff40"),
        pedal("SteerRight", rect((0, 0), (0, 0), (280, 130), (150, 150)), ">", "setSteer", 1.0, 0.0, "#ffffff40"),
        pedal("Throttle", rect((1, 0), (1, 0), (-130, 150), (160, 190)), "GO", "setThrottle", 1.0, 0.0, "#27ae60cc"),
        pedal("Reverse", rect((1, 0), (1, 0), (-310, 110), (140, 110)), "REV", "setThrottle", -1.0, 0.0, "#7f8c8dcc"),
        pedal("Brake", rect((1, 0), (1, 0), (-470, 110), (140, 110)), "BRAKE", "setBrake", True, False, "#c0392bcc"),
    ]


def heat_text():
    """Health's number: a screen text of its own, beside its caption on the HUD."""
    return obj("FireShield", position=[*HEAT_POINT, 1], components=[
        comp("GuiText", text="100", fontSize=18, color="#ffb347", anchor="MiddleLeft")])


# ---------------------------------------------------------------- the player's arsenal

WEAPONS = PLAYER + "Camera/Weapons"
RIFLE = WEAPONS + "/SniperRifle"
LENS = "/PlayerCamera/Lens"
LAUNCHER = WEAPONS + "/RocketLauncher"


def disabled(component):
    component["enabled"] = False
    return component


def part(name, mesh, position, scale, color, rotation=None, material=None):
    renderer = {"mesh": mesh, "color": color}
    if material:
        renderer["material"] = material
    return obj(name, position=position, rotation=rotation, scale=scale, components=[comp("MeshRenderer", **renderer)])


def camera_scope_components():
    """The scope's look speeds live on a MouseLook of the camera (set by the rifle); ScopeView
    hands them to the third-person rig, which does the turning, and hides the player's body
    while the scope is up."""
    return [comp("ScopeView", rifle=RIFLE, cameraRig="/PlayerCamera", cameraLook=LENS, playerLook="/Player",
                 hidden=["/Player/RobotModel", RIFLE])]


def lens_look():
    """The look speeds the rifle's scope sets on the camera (camera1 carries the Camera)."""
    return disabled(comp("MouseLook", sensitivityX=10, sensitivityY=10))


def muzzle(position, color, light_color):
    return obj("Muzzle", position=position, components=[
        comp("ParticleSystem", emissionRate=40, startLifetime=0.08, startSpeed=3, spreadAngle=20,
             startSize=0.3, colorStart=color, colorEnd="#ff8c0000", playOnAwake=False),
        comp("Light", type="Point", color=light_color, intensity=3, range=0),
    ])


def gun_model():
    return [
        part("Body", "Cube", [0, 0, 0.02], [0.14, 0.2, 0.5], "#1c2833"),
        part("Slide", "Cube", [0, 0.12, 0.05], [0.15, 0.07, 0.52], "#5d6d7e"),
        part("Grip", "Cube", [0, -0.17, -0.14], [0.11, 0.28, 0.13], "#17202a", rotation=[-15, 0, 0]),
        part("Stripe", "Cube", [0, 0.12, 0.05], [0.155, 0.02, 0.3], "#e67e22", material="materials/glow.json"),
        muzzle([0, 0.05, 0.34], "#ffe08a", "#ffd27f"),
    ]


def rifle_model():
    cyl = [90, 0, 0]
    return obj("Blaster", children=[
        part("Stock", "Cube", [0, -0.04, -0.62], [0.12, 0.2, 0.36], "#6e5a3c"),
        part("Body", "Cube", [0, 0, -0.15], [0.14, 0.17, 0.62], "#8a7552"),
        part("Barrel", "Cylinder", [0, 0.02, 0.48], [0.06, 0.34, 0.06], "#1b1b1b", rotation=cyl),
        part("Scope", "Cylinder", [0, 0.16, -0.12], [0.09, 0.2, 0.09], "#111111", rotation=cyl),
        part("ScopeLens", "Cylinder", [0, 0.16, 0.09], [0.1, 0.01, 0.1], "#48c9b0", rotation=cyl,
             material="materials/glow.json"),
        part("Magazine", "Cube", [0, -0.17, -0.05], [0.08, 0.2, 0.12], "#2c2c2c", rotation=[12, 0, 0]),
        muzzle([0, 0.02, 0.84], "#fff6c0", "#ffe7a0"),
    ])


def launcher_model():
    cyl = [90, 0, 0]
    return [
        part("Tube", "Cylinder", [0, 0, 0], [0.3, 0.68, 0.3], "#4b5d2a", rotation=cyl),
        part("FrontRing", "Cylinder", [0, 0, 0.6], [0.34, 0.06, 0.34], "#2e3a1a", rotation=cyl),
        part("RearRing", "Cylinder", [0, 0, -0.6], [0.34, 0.06, 0.34], "#2e3a1a", rotation=cyl),
        part("Sight", "Cube", [-0.16, 0.12, 0.1], [0.05, 0.14, 0.12], "#1b1b1b"),
        part("Grip", "Cube", [0, -0.22, 0.1], [0.09, 0.22, 0.1], "#1b1b1b", rotation=[-12, 0, 0]),
        part("Warning", "Cube", [0, 0, 0.42], [0.305, 0.1, 0.305], "#f1c40f", rotation=None),
        # Tilted so that rockets meet the camera's line of sight about 12 m out.
        obj("RocketRespawn", position=[0, 0, 0.52], rotation=[-2.7, 1.5, 0]),
    ]


def weapons():
    """Three weapons held at the robot's right hand, shown one at a time by the WeaponManager:
    a dark handgun, a tan scoped rifle and an olive rocket launcher."""
    gun = obj("Gun", components=[
        comp("AudioSource"),
        comp("Animation", clips=["animations/GunIdle.json", "animations/GunShoot.json", "animations/GunReload.json",
                                 "animations/GunDraw.json"], playAutomatically=False),
        comp("Gun", camera1="/PlayerCamera", MuzzleFlash=WEAPONS + "/Gun/Muzzle", Light=WEAPONS + "/Gun/Muzzle",
             curAmmo=12, maxAmmo=12, inventoryAmmo=24, RateOfSpeed=0.5, Accuracy=0.01, Shoot="audio/laser.json",
             metalHit="templates/BulletMark.json", MetalSparks="templates/MetalSparks.json",
             _Idle="animations/GunIdle.json", _Shoot="animations/GunShoot.json", _AimShoot="animations/GunShoot.json",
             _Reload="animations/GunReload.json", _AimIdle="animations/GunIdle.json"),
    ], children=gun_model())
    rifle = obj("SniperRifle", components=[
        comp("AudioSource"),
        comp("Animation", clips=["animations/RifleIdle.json", "animations/RifleShoot.json",
                                 "animations/RifleReload.json", "animations/RifleAimOn.json",
                                 "animations/RifleAimOff.json", "animations/RifleDraw.json"], playAutomatically=False),
        comp("SnaiperRifle", camera1=LENS, MuzzleFlash=RIFLE + "/Blaster/Muzzle",
             Light=RIFLE + "/Blaster/Muzzle", curAmmo=12, maxAmmo=12, inventoryAmmo=24, RateOfSpeed=0.5,
             Accuracy=0.004, Shoot="audio/rifle.json", metalHit="templates/BulletMark.json",
             MetalSparks="templates/MetalSparks.json", blaster=RIFLE + "/Blaster",
             _Idle="animations/RifleIdle.json", _Reload="animations/RifleReload.json",
             _Shoot="animations/RifleShoot.json", _AimOn="animations/RifleAimOn.json",
             _AimOff="animations/RifleAimOff.json"),
        disabled(comp("SnaiperRifle_AimControl", CrossFire="textures/scope.png",
                      CrossFireBlack="textures/scopeBlack.json")),
    ], children=[rifle_model()])
    launcher = obj("RocketLauncher", components=[
        comp("AudioSource"),
        comp("Animation", clips=["animations/LauncherIdle.json", "animations/LauncherShoot.json",
                                 "animations/LauncherReload.json", "animations/LauncherDraw.json"],
             playAutomatically=False),
        comp("RocketLauncher", _RocketLauncher=LAUNCHER, RocketRespawn=LAUNCHER + "/RocketRespawn",
             rocket="templates/rocket.json", Shoot="audio/rocketLaunch.json", curAmmo=12, maxAmmo=12,
             inventoryAmmo=24, _Idle="animations/LauncherIdle.json", _Reload="animations/LauncherReload.json",
             _Shoot="animations/LauncherShoot.json"),
    ], children=launcher_model())
    manager = comp("WeaponManager", weapon1=WEAPONS + "/Gun", weapon2=RIFLE, weapon3=LAUNCHER, gun=RIFLE,
                   snaiper_rifle=RIFLE)
    # Beside the robot's right hand: the camera looks over the robot's right shoulder from 3 m.
    return obj("Weapons", position=[-0.3, -0.55, 3.0], components=[manager], children=[gun, rifle, launcher])


def weapon_controls():
    return [
        button("WeaponButton", rect((1, 0), (1, 0), (-340, 262), (150, 80)), "WEAPON", "#8e44adcc",
               click=(WEAPONS, "WeaponManager", "Switch"), caption_size=22),
        button("AimButton", rect((1, 0), (1, 0), (-340, 362), (150, 80)), "SCOPE", "#16a085cc",
               click=(RIFLE, "SnaiperRifle", "Aim"), caption_size=22),
        button("AimOffButton", rect((1, 0), (1, 0), (-340, 362), (150, 80)), "UNSCOPE", "#0e6655cc",
               click=(RIFLE, "SnaiperRifle", "AimOff"), caption_size=22),
        # Low in the thumb's row beside HOSE, out of the middle of the view where the targets are.
        button("ReloadButton", rect((1, 0), (1, 0), (-510, 75), (140, 80)), "RELOAD", "#d68910cc",
               click=(HUD + "/RobotControls", "WeaponHud", "Reload"), caption_size=22),
        label("AmmoText", rect((1, 0), (1, 0), (-150, 262), (200, 44)), "", 30, "#fdfefe"),
    ]


def weapon_hud():
    controls = HUD + "/RobotControls"
    return comp("WeaponHud", manager=WEAPONS, ammoText=controls + "/AmmoText", aimButton=controls + "/AimButton",
                aimOffButton=controls + "/AimOffButton")


def rocket_template():
    cyl = [90, 0, 0]
    return obj("rocket", components=[
        comp("Rocket", Speed=28, Scatter=6, physicExplosion="templates/RocketExplosion.json",
             graphicExplosion="templates/RocketBurst.json", Smoke="/rocket/Smoke", Fire="/rocket/Fire"),
    ], children=[
        part("Body", "Cylinder", [0, 0, 0], [0.14, 0.26, 0.14], "#d5d8dc", rotation=cyl),
        part("Nose", "Sphere", [0, 0, 0.27], [0.14, 0.14, 0.26], "#c0392b"),
        part("FinA", "Cube", [0, 0, -0.22], [0.3, 0.02, 0.12], "#7b241c"),
        part("FinB", "Cube", [0, 0, -0.22], [0.02, 0.3, 0.12], "#7b241c"),
        obj("Smoke", position=[0, 0, -0.3], rotation=[0, 180, 0], components=[
            comp("ParticleSystem", emissionRate=70, startLifetime=2.6, startSpeed=1.2, spreadAngle=14, startSize=0.45,
                 sizeStart=0.6, sizeEnd=3.2, colorStart="#e5e7e9c0", colorEnd="#7f8c8d00", gravityModifier=-0.03,
                 playOnAwake=False, maxParticles=500),
            comp("ParticleRenderer", material="materials/rocketSmoke.json"),
        ]),
        obj("Fire", position=[0, 0, -0.32], rotation=[0, 180, 0], components=[
            comp("ParticleSystem", emissionRate=140, startLifetime=0.16, startSpeed=5, spreadAngle=10,
                 startSize=0.4, sizeStart=1, sizeEnd=0.2, colorStart="#fff3b0", colorEnd="#ff450000",
                 playOnAwake=False, maxParticles=200),
            comp("ParticleRenderer", material="materials/fire.json", additive=True),
        ]),
    ])


def weapon_clip(name, length, loop, keys):
    """keys: (time, position, euler) triples on the weapon object itself."""
    return {"type": "animationClip", "name": name, "length": length, "loop": loop, "tracks": [{
        "path": "", "position": [{"time": t, "value": p} for t, p, _ in keys],
        "rotation": [{"time": t, "value": r} for t, _, r in keys]}]}


def weapon_assets():
    zero, rest = [0, 0, 0], [0, 0, 0]
    draw = [(0, [0, -0.45, -0.2], [55, 0, 0]), (0.25, [0, -0.05, 0], [-6, 0, 0]), (0.4, zero, rest)]
    idle = [(0, zero, rest), (1, [0, 0.02, 0], [-1, 0, 0]), (2, zero, rest)]
    clips = {
        "GunIdle": ("GunIdle", 2.0, True, idle),
        "GunShoot": ("GunShoot", 0.2, False, [(0, [0, 0.02, -0.1], [-10, 0, 0]), (0.2, zero, rest)]),
        "GunReload": ("GunReload", 1.2, False, [(0, zero, rest), (0.6, [0, -0.3, -0.1], [35, 0, 25]),
                                                (1.2, zero, rest)]),
        "GunDraw": ("SniperRifle_On", 0.4, False, draw),
        "RifleIdle": ("RifleIdle", 2.4, True, idle),
        "RifleShoot": ("RifleShoot", 0.25, False, [(0, [0, 0.03, -0.14], [-7, 0, 0]), (0.25, zero, rest)]),
        "RifleReload": ("RifleReload", 1.5, False, [(0, zero, rest), (0.7, [0.05, -0.3, -0.1], [25, 0, -35]),
                                                    (1.5, zero, rest)]),
        "RifleAimOn": ("RifleAimOn", 0.3, False, [(0, zero, rest), (0.3, [0, 0.15, -0.2], [0, 0, 0])]),
        "RifleAimOff": ("RifleAimOff", 0.3, False, [(0, [0, 0.15, -0.2], [0, 0, 0]), (0.3, zero, rest)]),
        "RifleDraw": ("SniperRifle_On", 0.4, False, draw),
        "LauncherIdle": ("LauncherIdle", 2.8, True, idle),
        "LauncherShoot": ("LauncherShoot", 0.35, False, [(0, [0, 0.05, -0.25], [-12, 0, 0]), (0.35, zero, rest)]),
        "LauncherReload": ("LauncherReload", 1.5, False, [(0, zero, rest), (0.75, [0, -0.2, 0], [20, 0, 0]),
                                                          (1.5, zero, rest)]),
        "LauncherDraw": ("RocketLauncher_On", 0.5, False, [(0, [0, -0.5, -0.3], [50, 0, 0]), (0.5, zero, rest)]),
    }
    for file, (name, length, loop, keys) in clips.items():
        write("animations/%s.json" % file, weapon_clip(name, length, loop, keys))

    write("audio/rifle.json", {"type": "audioClip", "recipe": "sweep", "from": 2600, "to": 180, "waveform": "saw",
                               "duration": 0.22, "volume": 0.7, "attack": 0.002, "decay": 0.15})
    write("audio/rocketLaunch.json", {"type": "audioClip", "recipe": "noise", "duration": 0.6, "volume": 0.8,
                                      "attack": 0.03, "decay": 0.45, "seed": 11})
    # No texture: soft round puffs, so the trail reads as smoke rather than tiles.
    write("materials/rocketSmoke.json", {"type": "material", "shader": "particle", "color": "#ffffff"})
    write("materials/burst.json", {"type": "material", "shader": "burst", "color": "#ffffff"})
    # The bars and the scope's surround let the HUD's controls show through dimly.
    write("textures/scopeBlack.json", {"type": "texture", "recipe": "solid", "width": 4, "height": 4,
                                       "color": "#000000c0"})
    write_png("textures/scope.png", *scope_picture(512))

    write("templates/rocket.json", {"type": "template", "object": rocket_template()})
    write("templates/RocketExplosion.json", {"type": "template", "object": obj("RocketExplosion", components=[
        comp("Explosion", Radius=4, Force=900),
        comp("Light", type="Point", color="#ffb347", intensity=4, range=14),
    ])})
    write("templates/RocketBurst.json", {"type": "template", "object": obj("RocketBurst", scale=[4, 4, 4], components=[
        comp("MeshRenderer", mesh="Sphere", material="materials/burst.json"),
        comp("GraphicExplosion", loopduration=1.2),
        comp("AudioSource", clip="audio/explosion.json", playOnAwake=True, spatialBlend=1, minDistance=4),
    ], children=[obj("Embers", components=[
        comp("ParticleSystem", looping=False, duration=0.5, emissionRate=0, burstTimes=[0], burstCounts=[45],
             startLifetime=0.9, startSpeed=3.5, spreadAngle=85, startSize=0.09, colorStart="#ffe08a",
             colorEnd="#ff450000", gravityModifier=0.6),
        comp("ParticleRenderer", material="materials/fire.json", additive=True),
    ])])})


def scope_picture(size):
    """The scope: clear inside a circle with a fine cross and range marks, black outside."""
    px = bytearray(size * size * 4)
    c = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            dx, dy = (x - c) / c, (y - c) / c
            r = (dx * dx + dy * dy) ** 0.5
            a = 0
            if r > 0.97:
                a = 192
            elif r > 0.93:
                a = 235
            elif r > 0.7:
                a = int(150 * ((r - 0.7) / 0.23) ** 2)  # a soft dark rim inside the tube
            ax, ay = abs(x - c), abs(y - c)
            fine = (ax < 1.0 or ay < 1.0) and r < 0.93
            post = (ax < 4 and ay > size * 0.3) or (ay < 4 and ax > size * 0.3)
            tick = (ax < 1.0 and ay % (size // 16) < 2 and 4 < ay < size * 0.3) or \
                   (ay < 1.0 and ax % (size // 16) < 2 and 4 < ax < size * 0.3)
            if (fine or post) and r < 0.93:
                a = 255
            if tick and ((ax < 1.0 and abs(ax - 0) < 7) or (ay < 1.0)):
                a = 255
            rgb = (0, 0, 0)
            if r < 0.012:
                rgb, a = (230, 40, 40), 255
            i = (y * size + x) * 4
            px[i:i + 4] = bytes((rgb[0], rgb[1], rgb[2], a))
    return size, size, bytes(px)


def write_png(rel, width, height, rgba):
    import struct
    import zlib
    rows = b"".join(b"\x00" + rgba[y * width * 4:(y + 1) * width * 4] for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def car():
    """The vehicle form: a ray-cast car that drops where the robot stood, drives on the keys,
    the pad or the pedals, hits the city's buildings and shoves loose crates; and its chase camera."""
    wheels = [obj("Wheel%d" % i, children=[obj("Tyre", rotation=[0, 0, 90], scale=[0.8, 0.14, 0.8], components=[
        comp("MeshRenderer", mesh="Cylinder", color="#17202a")])]) for i in range(4)]
    body = obj("PlayerCar", active=False, position=[4, 0.8, -4], children=[
        obj("Body", position=[0, 0.15, 0], scale=[2.0, 0.7, 4.2],
            components=[comp("MeshRenderer", mesh="Cube", color="#c0392b")]),
        obj("Cabin", position=[0, 0.75, -0.3], scale=[1.7, 0.55, 2.0],
            components=[comp("MeshRenderer", mesh="Cube", color="#922b21")]),
        obj("Windscreen", position=[0, 0.78, 0.72], scale=[1.5, 0.4, 0.04],
            components=[comp("MeshRenderer", mesh="Cube", color="#85c1e9")]),
        obj("Lights", position=[0, 0.2, 2.11], scale=[1.6, 0.16, 0.02],
            components=[comp("MeshRenderer", mesh="Cube", material="materials/glow.json")]),
        *wheels,
    ], components=[
        comp("Rigidbody", mass=1000, angularDrag=0.5),
        comp("BoxCollider", center=[0, 0.15, 0], size=[2.0, 0.7, 4.2]),
        comp("VehicleController", wheelModels=[CAR + "/Wheel%d" % i for i in range(4)], maxSpeed=22),
    ])
    camera = obj("CarCamera", active=False, position=[4, 3.5, -11], components=[
        comp("Camera", fieldOfView=60, nearClipPlane=0.1, farClipPlane=400, clearFlags="Skybox"),
        comp("AudioListener"),
        comp("VehicleFollowCamera", target=CAR, distance=7.5, height=3.0, lookHeight=1.0)])
    return [body, camera]


def loose_props():
    """Crates on the street, left of the spawn point, loose for the car to shove."""
    out = []
    for i, (x, z, y) in enumerate([(-3.2, 6, 0.5), (-3.2, 7.1, 0.5), (-3.2, 6.55, 1.5), (-4.3, 6.5, 0.5)]):
        out.append(obj("Crate%d" % i, tag="CanBeRigidbody", position=[x, y, z], components=[
            comp("MeshRenderer", mesh="Cube", color="#a04000" if i % 2 else "#b9770e"), comp("BoxCollider"),
            comp("Rigidbody", mass=15)]))
    return obj("LooseProps", children=out)


def minimap():
    """The map in the HUD's top-right corner: a top-down camera following the player, drawn into
    the view's rectangle, with the player, the enemies and the level's marked points."""
    camera = obj("MiniMap", tag="MiniMap", rotation=[90, 0, 0], components=[
        comp("Camera", orthographic=True, orthographicSize=30, nearClipPlane=1, farClipPlane=200, depth=10,
             clearFlags="SolidColor", backgroundColor="#1b2631"),
        comp("MiniMapController", target="/Player", radius=32, height=90)])
    view = obj("MiniMapView", components=[rect((1, 1), (1, 1), (-150, -210), (250, 180)),
                                          comp("MiniMapView", blipSize=10)])
    return camera, view


def scene():
    controller = comp("GamePlayScript", Levels="/Levels", spawnPoints="/spawnPoints", player="/Player",
                      playercar="/PlayerCar", UIHandler="/Canvas", playerMaterial="materials/robotSkin.json",
                      playerTextures=["textures/skin%d.json" % i for i in range(1, 5)], P_car="/PlayerCar",
                      P_Ch="/Player", Car_Cnvas="/Canvas/CarControls", Ch_Canvas="/Canvas/RobotControls",
                      Car_Cam="/CarCamera", Ch_cam="/PlayerCamera", image="/Canvas/Transition",
                      firedamage="/Canvas/FireWarning")
    objects = [
        obj("GamePlay", components=[controller]),
        # First in the GUI pass, so every immediate-mode element of the mission uses its skin.
        obj("GuiLook", components=[comp("Pause", customSkin="skins/default.json")]),
        obj("Environment", components=[comp("RenderSettings", fog=True, fogColor="#b8c6d1", fogMode="Linear",
                                            fogStartDistance=60, fogEndDistance=220, skyColor="#5d8fc9",
                                            horizonColor="#c9d6df", ambientLight="#5a5f66")]),
        obj("Sun", rotation=[50, -30, 0], components=[comp("Light", type="Directional", color="#fff4e0",
                                                              intensity=1.1)]),
        city_block(),
        levels(),
        spawn_points(),
        *player(),
        *car(),
        loose_props(),
        hud(),
        heat_text(),
    ]
    map_camera, map_view = minimap()
    objects.append(map_camera)
    # The map is part of the HUD: the dialogs, the fade and the loading screen cover it.
    hud_children = next(o for o in objects if o["name"] == "Canvas")["children"]
    hud_children.insert(next(i for i, c in enumerate(hud_children) if c["name"] == "Transition"), map_view)
    return {"type": "scene", "name": "GamePlay", "objects": objects}


def strip_none(v):
    if isinstance(v, dict):
        return {k: strip_none(x) for k, x in v.items() if x is not None}
    if isinstance(v, list):
        return [strip_none(x) for x in v]
    return v


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(strip_none(data), f, indent=1)
        f.write("\n")


def assets():
    for rel, data in {**facade_assets(), **player_model.assets(), **mission_levels.assets()}.items():
        write(rel, data)
    skins = ["#e67e22", "#16a085", "#2e86c1", "#f1c40f"]
    for i, c in enumerate(skins, 1):
        write("textures/skin%d.json" % i, {"type": "texture", "recipe": "gradient", "width": 32, "height": 32,
                                           "from": c, "to": "#2c3e50", "direction": "vertical"})
    write("materials/robotSkin.json", {"type": "material", "shader": "lit", "color": "#ffffff",
                                       "mainTexture": "textures/skin3.json"})
    write("materials/glow.json", {"type": "material", "shader": "unlit", "color": "#f4d03f"})
    write("physics/metal.json", {"type": "physicMaterial", "staticFriction": 0.2, "dynamicFriction": 0.2,
                                 "bounciness": 0})
    write("templates/BulletMark.json", {"type": "template", "object": obj(
        "BulletMark", scale=[0.15, 0.15, 0.15], rotation=[90, 0, 0],
        components=[comp("MeshRenderer", mesh="Quad", color="#111111")])})
    write("templates/MetalSparks.json", {"type": "template", "object": obj("MetalSparks", components=[
        comp("ParticleSystem", looping=False, duration=0.3, emissionRate=0, burstTimes=[0], burstCounts=[14],
             startLifetime=0.35, startSpeed=5, spreadAngle=50, startSize=0.08, colorStart="#fff3b0",
             colorEnd="#ff8c0000", gravityModifier=1)])})
    # What a destroyed robot leaves: a low, charred wreck with its turret knocked askew and a
    # leg sticking out, not a standing block that walls off the street and the camera.
    charred = lambda name, mesh, pos, size, color, rot=None: obj(
        name, position=pos, rotation=rot, scale=size, components=[comp("MeshRenderer", mesh=mesh, color=color)])
    write("templates/RobotRagdoll.json", {"type": "template", "object": obj("RobotRagdoll", children=[
        charred("Body", "Cube", [0, 0.55, 0], [1.3, 1.1, 1.5], "#3b3431", [0, 0, 6]),
        charred("Head", "Cube", [0.2, 1.3, 0.15], [1.0, 0.45, 0.9], "#2a2523", [12, 28, 20]),
        charred("Visor", "Cube", [0.25, 1.35, 0.6], [0.6, 0.12, 0.05], "#5a1c14", [12, 28, 20]),
        charred("Leg", "Cylinder", [-0.75, 0.25, -0.7], [0.3, 0.55, 0.3], "#4a4542", [70, -20, 0]),
    ], components=[comp("Rigidbody", mass=80), comp("BoxCollider", center=[0, 0.75, 0], size=[1.4, 1.5, 1.6])])})
    clip = lambda name, length, loop, keys: {"type": "animationClip", "name": name, "length": length, "loop": loop,
                                             "tracks": [{"path": "", "position": keys}]}
    write("audio/robotShot.json", {"type": "audioClip", "recipe": "noise", "duration": 0.18, "volume": 0.55,
                                   "attack": 0.002, "decay": 0.15, "seed": 11})
    write("animations/PlayerCameraDie.json", {
        "type": "animationClip", "name": "Die", "length": 1.0, "loop": False,
        "tracks": [{"path": "", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1.0, "value": [0, -1.2, 0.6]}],
                    "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1.0, "value": [25, 0, 70]}]}]})
    write("templates/EnemyRobot.json", {"type": "template", "object": enemy_robot("EnemyRobot", "/EnemyRobot")})


if __name__ == "__main__":
    assets()
    weapon_assets()
    write("scenes/GamePlay.json", scene())
    print("wrote assets/scenes/GamePlay.json")
