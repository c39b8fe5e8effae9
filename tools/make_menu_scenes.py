#!/usr/bin/env python3
"""Writes the five scenes before the mission (build indices 0 to 4) and their assets.

  assets/scenes/Splash.json            the studio card, the title, then the main menu at 6 s
  assets/scenes/MainMenu.json          play, more games, rate us, exit, the sound toggle
  assets/scenes/LevelSelection.json    ten mission buttons in a scrolling list
  assets/scenes/VehicleSelection.json  four vehicles on a turntable, bought with the score
  assets/scenes/Story.json             the doctor's lab, the shot, the typed story

Every screen is laid out for 1280x720 and scales with the window (down to 800x480). Run it
after changing a layout: python3 tools/make_menu_scenes.py [ASSETS_DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_gameplay_scene as gp  # noqa: E402  (the shared object and UI helpers)
from make_gameplay_scene import comp, obj, rect, centred, label  # noqa: E402

# The look shared by the menus: night-blue panels, fire-orange actions.
BG = "#0d1b2a"
PANEL = "#1b263bdd"
ACTION = "#e85d04"
ACTION_DARK = "#9d0208"
CALM = "#415a77"
GOOD = "#2a9d8f"
TEXT = "#f1faee"
GOLD = "#ffba08"

STORY_TEXTS = [
    "Dr. Hale built the city's firefighting robots to protect everyone.",
    "Tonight someone broke into his lab to steal the control codes.",
    "The rogue machines are setting the city on fire. Only you are left to stop them!",
]

# Vehicle k is the robot skin k + 1 in the mission. The first is free; the others cost more
# than one mission pays (400 for the first).
VEHICLES = [
    ("Fire Truck", "#d62828", 0),
    ("Rescue Jeep", "#2a9d8f", 600),
    ("Water Tanker", "#3a86ff", 1500),
    ("Hover Pumper", "#ffba08", 3200),
]


def canvas(name, children, extra=None, sorting=0):
    comps = [comp("RectTransform"),
             comp("Canvas", scaleMode="ScaleWithScreenSize", referenceResolution=[1280, 720],
                  matchWidthOrHeight=0.5, sortingOrder=sorting)]
    if extra:
        comps += extra
    return obj(name, components=comps, children=children)


def image(name, r, color="#ffffff", sprite=None, active=True, children=None, raycast=False, **fields):
    f = dict(color=color, raycastTarget=raycast, **fields)
    if sprite:
        f["sprite"] = sprite
    return obj(name, active=active, components=[r, comp("Image", **f)], children=children)


def call_fields(prefix, call):
    target, component, method = call[:3]
    value = {"target": target, "component": component, "method": method}
    if len(call) > 3:
        arg = call[3]
        kind = {bool: "bool", int: "int", float: "float", str: "string"}[type(arg)]
        value[kind] = arg
    return {prefix: value}


def button(name, r, caption, color=ACTION, click=None, size=30, interactable=True, children=None, text_color=TEXT,
           active=True):
    fields = call_fields("onClick", click) if click else {}
    if not interactable:
        fields["interactable"] = False
    kids = list(children or [])
    kids.append(label("Label", rect((0, 0), (1, 1)), caption, size, text_color))
    return obj(name, active=active, children=kids,
               components=[r, comp("Image", color=color), comp("Button", **fields)])


def loading_screen(path, with_bar, caption="Loading..."):
    kids = [image("Glow", centred((0, 40), (900, 6)), ACTION),
            label("LoadingText", centred((0, 90), (700, 70)), caption, 44, TEXT),
            label("Hint", centred((0, -110), (1000, 50)), "Tip: hold HOSE on the flames until the fire bar is empty.",
                  24, "#a8dadc")]
    if with_bar:
        kids.append(image("BarBack", centred((0, -20), (700, 34)), "#233044"))
        kids.append(image("Bar", centred((0, -20), (700, 34)), GOLD, active=False, type="Filled",
                          fillMethod="Horizontal", fillAmount=0))
    return image("LoadingScreen", rect((0, 0), (1, 1)), BG, active=False, raycast=True, children=kids)


def camera(position, rotation, background="#0d1b2a", listener=True, extra=None):
    comps = [comp("Camera", fieldOfView=55, nearClipPlane=0.1, farClipPlane=300, clearFlags="Skybox",
                  backgroundColor=background)]
    if listener:
        comps.append(comp("AudioListener"))
    if extra:
        comps += extra
    return obj("Main Camera", tag="MainCamera", position=position, rotation=rotation, components=comps)


def environment(sky="#1d3557", horizon="#e76f51", ambient="#4a4e69", fog="#3d2c3e", fog_start=25, fog_end=120):
    return obj("Environment", components=[comp("RenderSettings", fog=True, fogColor=fog, fogMode="Linear",
                                               fogStartDistance=fog_start, fogEndDistance=fog_end, skyColor=sky,
                                               horizonColor=horizon, ambientLight=ambient)])


def sun(rotation=(40, -35, 0), color="#ffd6a5", intensity=0.9):
    return obj("Sun", rotation=list(rotation), components=[comp("Light", type="Directional", color=color,
                                                                 intensity=intensity)])


def flames(name, position, size=1.0, rate=50):
    return obj(name, position=position, rotation=[-90, 0, 0], components=[
        comp("ParticleSystem", emissionRate=rate, startLifetime=1.1, startSpeed=2.2 * size, spreadAngle=25,
             startSize=1.4 * size, sizeStart=1.0, sizeEnd=0.2, colorStart="#ffb347", colorEnd="#ff450000",
             gravityModifier=-0.15, maxParticles=260),
        comp("Light", type="Point", color="#ff8c32", intensity=2.2, range=10 * size)])


def skyline(z=40, count=9, seed=0):
    """A row of dark buildings with lit windows on the horizon."""
    kids = []
    for i in range(count):
        h = 10 + ((i + seed) * 7) % 16
        x = (i - count // 2) * 9
        kids.append(obj("Tower%d" % i, position=[x, h / 2, z + (i % 3) * 4], scale=[7, h, 6], components=[
            comp("MeshRenderer", mesh="Cube", color=["#22223b", "#2b2d42", "#1b1b2f"][i % 3])]))
        for w in range(2):
            kids.append(obj("Window%d_%d" % (i, w), position=[x - 1.5 + 3 * w, h * 0.6, z + (i % 3) * 4 - 3.05],
                            scale=[1.2, 1.0, 0.05], components=[
                                comp("MeshRenderer", mesh="Cube", color="#ffd166",
                                     material="materials/menuGlow.json")]))
    return obj("Skyline", children=kids)


def robot_model(name, position, rotation=(0, 180, 0), skin="#e85d04", scale=1.0, active=True):
    s = scale
    part = lambda n, mesh, p, sc, c: obj(n, position=[p[0] * s, p[1] * s, p[2] * s], scale=[sc[0] * s, sc[1] * s,
                                                                                            sc[2] * s],
                                         components=[comp("MeshRenderer", mesh=mesh, color=c)])
    return obj(name, position=position, rotation=list(rotation), active=active, children=[
        part("Torso", "Cube", (0, 1.25, 0), (1.0, 1.1, 0.6), skin),
        part("Chest", "Cube", (0, 1.35, 0.31), (0.5, 0.35, 0.05), "#ffd166"),
        part("Head", "Sphere", (0, 2.1, 0), (0.55, 0.5, 0.55), "#adb5bd"),
        part("Visor", "Cube", (0, 2.12, 0.25), (0.4, 0.12, 0.08), "#48cae4"),
        part("ArmL", "Cylinder", (-0.68, 1.2, 0), (0.25, 0.55, 0.25), "#495057"),
        part("ArmR", "Cylinder", (0.68, 1.2, 0), (0.25, 0.55, 0.25), "#495057"),
        part("Hose", "Cylinder", (0.68, 0.75, 0.3), (0.15, 0.3, 0.15), "#ced4da"),
        part("LegL", "Cylinder", (-0.28, 0.38, 0), (0.3, 0.4, 0.3), "#343a40"),
        part("LegR", "Cylinder", (0.28, 0.38, 0), (0.3, 0.4, 0.3), "#343a40"),
    ])


def street():
    return obj("Street", children=[
        obj("Ground", position=[0, -0.5, 10], scale=[200, 1, 200],
            components=[comp("MeshRenderer", mesh="Cube", color="#1f2421"), comp("BoxCollider")]),
        obj("Road", position=[0, 0.01, 10], scale=[12, 0.02, 200],
            components=[comp("MeshRenderer", mesh="Cube", color="#2b2d31")]),
    ] + [obj("Stripe%d" % i, position=[0, 0.03, 4 + i * 6], scale=[0.3, 0.02, 2.5],
             components=[comp("MeshRenderer", mesh="Cube", color="#e9c46a")]) for i in range(10)])


# ---------------------------------------------------------------- 0: splash

def splash(ads_manager=None):
    title_card = [
        label("Title", centred((0, 60), (1100, 160)), "QUENCH", 140, GOLD),
        image("Underline", centred((0, -20), (520, 8)), ACTION),
    ]
    subtitle = [label("Subtitle", centred((0, 0), (1100, 60)), "THE FIREFIGHTING ROBOT", 40, TEXT),
                label("Hint", centred((0, -70), (1000, 40)), "Ten missions. One city on fire.", 26, "#a8dadc")]
    ui = canvas("Canvas", [
        image("Backdrop", rect((0, 0), (1, 1)), "#0d1b2a30"),
        obj("One", active=False, components=[rect((0, 0.5), (1, 1))], children=title_card),
        obj("Two", active=False, components=[rect((0, 0.15), (1, 0.5))], children=subtitle),
        obj("Three", active=False, components=[rect((0, 0), (1, 0.15))], children=[
            label("Studio", rect((0, 0), (1, 1)), "a Quench Games production", 26, "#8d99ae")]),
    ])
    objects = [
        obj("Splash", components=[comp("sss", one="/Canvas/One", two="/Canvas/Two", three="/Canvas/Three")]),
        environment(sky="#0b132b", horizon="#9d0208", fog="#2b1d2e", fog_start=30, fog_end=140),
        sun(rotation=(30, -25, 0), color="#ffc48a", intensity=0.9),
        obj("HeroLight", position=[-2, 4, -3], components=[comp("Light", type="Point", color="#ffe8d6", intensity=2.0,
                                                                   range=12)]),
        # The splash plays no sound; its listener follows the saved "audio" key, which nothing
        # writes, so it stays off. The other scenes' listeners are always on.
        camera([0, 3, -12], [2, 0, 0], listener=True, extra=[comp("Listener_Control")]),
        street(),
        skyline(z=45, seed=2),
        robot_model("Hero", [-5.5, 0, 1], rotation=(0, 160, 0), scale=1.9),
        flames("FireLeft", [-12, 0, 30], 3.0, 90),
        flames("FireRight", [11, 0, 24], 3.5, 110),
        flames("FireFar", [2, 8, 44], 3.0, 80),
        ui,
    ]
    if ads_manager:
        objects.insert(1, ads_manager)
    return {"type": "scene", "name": "Splash", "objects": objects}


# ---------------------------------------------------------------- 1: main menu

def main_menu():
    M = "/Canvas"
    side = [
        button("PlayButton", rect((0, 0.5), (0, 0.5), (230, 40), (360, 110)), "PLAY", ACTION, (M, "MyMainMenu", "Play"),
               size=52),
        button("MoreButton", rect((0, 0.5), (0, 0.5), (230, -90), (360, 80)), "MORE GAMES", CALM,
               (M, "MyMainMenu", "More")),
        button("RateButton", rect((0, 0.5), (0, 0.5), (230, -190), (360, 80)), "RATE US", CALM,
               (M, "MyMainMenu", "RateUs")),
        button("ExitButton", rect((0, 0.5), (0, 0.5), (230, -290), (360, 70)), "EXIT", "#6c757d",
               (M, "MyMainMenu", "Exit"), size=26),
    ]
    sound = obj("SoundButton", components=[rect((1, 1), (1, 1), (-120, -150), (200, 90)),
                                           comp("Image", color=PANEL),
                                           comp("Button", **call_fields("onClick", (M, "MyMainMenu", "ToggleSound")))],
                children=[image("Icon", rect((0, 0), (1, 1), (0, 0), (-30, -24)), "#ffffff", "sprites/soundOff.json",
                                preserveAspect=True)])
    ui = canvas("Canvas", [
        # The top strip stays free for the banner ad.
        image("BannerSpace", rect((0, 1), (1, 1), (0, -45), (0, 90)), "#00000040"),
        image("SidePanel", rect((0, 0), (0, 1), (230, 0), (460, 0)), PANEL),
        label("Title", rect((0, 1), (0, 1), (230, -170), (440, 110)), "QUENCH", 92, GOLD),
        label("Subtitle", rect((0, 1), (0, 1), (230, -240), (440, 40)), "the firefighting robot", 28, TEXT),
        *side,
        sound,
        label("SoundCaption", rect((1, 1), (1, 1), (-120, -210), (200, 30)), "SOUND", 20, "#a8dadc"),
        obj("PlayHint", components=[rect((0.36, 0), (1, 0), (0, 50), (0, 50)), comp("Destroysss")], children=[
            label("Text", rect((0, 0), (1, 1)), "Press PLAY to pick your first mission", 28, TEXT)]),
        loading_screen("/Canvas/LoadingScreen", True),
    ], extra=[comp("MyMainMenu", soundImage="/Canvas/SoundButton/Icon", soundOn="sprites/soundOn.json",
                   soundOff="sprites/soundOff.json", loadingScreenBG="/Canvas/LoadingScreen",
                   fillImage="/Canvas/LoadingScreen/Bar")])
    objects = [
        environment(),
        sun(),
        camera([3.5, 2.2, -6], [6, -12, 0]),
        street(),
        skyline(z=38),
        robot_model("Hero", [5.2, 0, 1.5], rotation=(0, 210, 0), scale=1.2),
        flames("BuildingFire", [9, 6, 38], 2.5, 90),
        flames("CarFire", [-3, 0, 18], 1.2, 50),
        ui,
    ]
    return {"type": "scene", "name": "Main Menu", "objects": objects}


# ---------------------------------------------------------------- 2: level selection

def level_selection():
    L = "/Canvas"
    content_h = 10 * 110 + 20
    entries = []
    for n in range(1, 11):
        entries.append(button(
            "Level%d" % n, rect((0.5, 1), (0.5, 1), (0, -70 - 110 * (n - 1)), (900, 96)), "", "#274060",
            (L, "LevelSelection", "LoadLevel", n), interactable=False,
            children=[
                # The first child is the lock; an unlocked level gets the empty picture.
                image("Lock", rect((1, 0.5), (1, 0.5), (-70, 0), (120, 60)), "#ffffff", "sprites/lock.json",
                      preserveAspect=True),
                label("Number", rect((0, 0), (0, 1), (60, 0), (100, 0)), str(n), 46, GOLD),
                label("Objective", rect((0, 0), (1, 1), (30, 0), (-300, 0)), gp_objective(n), 20, TEXT,
                      align="MiddleLeft"),
            ]))
    view = obj("LevelList", components=[rect((0.5, 0), (0.5, 1), (0, -10), (940, -200)), comp("Image", color=PANEL),
                                        comp("RectMask2D"),
                                        comp("ScrollRect", content="/Canvas/LevelList/Content", horizontal=False),
                                        comp("AutoScrollVertical")],
               children=[obj("Content", components=[rect((0, 1), (1, 1), (0, 0), (0, content_h), (0.5, 1))],
                             children=entries)])
    ui = canvas("Canvas", [
        image("TopBar", rect((0, 1), (1, 1), (0, -55), (0, 110)), "#0d1b2ae0"),
        label("Title", rect((0, 1), (1, 1), (0, -55), (0, 80)), "SELECT MISSION", 56, GOLD),
        view,
        button("BackButton", rect((0, 1), (0, 1), (110, -55), (170, 70)), "BACK", CALM, (L, "LevelSelection", "BckBtn")),
        obj("Hint", components=[rect((0.5, 0), (0.5, 0), (0, 45), (900, 40)), comp("donee")], children=[
            label("Text", rect((0, 0), (1, 1)), "Complete a mission to open the next one", 24, "#a8dadc")]),
        loading_screen("/Canvas/LoadingScreen", True),
    ], extra=[comp("LevelSelection", Buttons=["/Canvas/LevelList/Content/Level%d" % n for n in range(1, 11)],
                   Empty="sprites/empty.json", loadingScreenBG="/Canvas/LoadingScreen",
                   fillImage="/Canvas/LoadingScreen/Bar"), comp("BackKey", button="/Canvas/BackButton")])
    objects = [
        environment(sky="#14213d", horizon="#fca311", fog="#2b2d42"),
        sun(rotation=(30, 20, 0)),
        camera([0, 6, -14], [12, 0, 0]),
        street(),
        skyline(z=32, count=11, seed=5),
        flames("Fire", [-12, 0, 34], 2.5, 70),
        ui,
    ]
    return {"type": "scene", "name": "LevelSelection", "objects": objects}


def gp_objective(n):
    return OBJECTIVES[n - 1].strip()


OBJECTIVES = [
    "Helicopter just caught fire! It must be dealt with, Follow the map red and green points ",
    "City is turning into destructive place, save the citizens",
    "Grand city is under attack of robots! Smash the enemy waves with gunner machine! ",
    "City shows the picture of battlefield! Rescue the fire buildings!",
    "Transform into truck to show your fire extinguishing skills in town! Give a race and accomplish in minimum time!",
    "Hey! Game is not over yet, go in town and save the houses from fire! ",
    "Houses are rescued, explore defected places in city! ",
    "Evil robots are creating chaos in city! Deal with them ",
    "Rivals are burning lot of buildings, Put a stop to them!  ",
    "Prove yourself as a fireman and a firefighter!",
]


# ---------------------------------------------------------------- 3: vehicle selection

def vehicle(name, color, kind):
    """Display models: each shape is told apart at a glance, not only by colour."""
    def box(n, p, s, c, mesh="Cube", rot=None):
        return obj(n, position=p, scale=s, rotation=rot, components=[comp("MeshRenderer", mesh=mesh, color=c)])
    wheels = [box("Wheel%d" % i, [x, 0.45, z], [0.9, 0.25, 0.9], "#212529", "Cylinder", [0, 0, 90])
              for i, (x, z) in enumerate([(-1.1, 1.4), (1.1, 1.4), (-1.1, -1.4), (1.1, -1.4)])]
    if kind == 0:  # fire truck: long body, ladder, light bar
        parts = [box("Body", [0, 1.1, 0], [2.2, 1.2, 4.6], color), box("Cab", [0, 1.9, 1.5], [2.1, 0.9, 1.4], color),
                 box("Ladder", [0, 2.0, -0.6], [0.5, 0.15, 3.6], "#ced4da"),
                 box("Lights", [0, 2.45, 1.5], [1.2, 0.15, 0.3], "#4cc9f0")] + wheels
    elif kind == 1:  # jeep: short, open roll cage
        parts = [box("Body", [0, 1.0, 0], [2.0, 0.8, 3.4], color),
                 box("CageL", [-0.85, 1.8, -0.3], [0.12, 0.9, 0.12], "#343a40"),
                 box("CageR", [0.85, 1.8, -0.3], [0.12, 0.9, 0.12], "#343a40"),
                 box("CageTop", [0, 2.25, -0.3], [1.8, 0.12, 0.12], "#343a40"),
                 box("Spare", [0, 1.2, -1.85], [0.9, 0.3, 0.9], "#212529", "Cylinder", [90, 0, 0])] + wheels
    elif kind == 2:  # tanker: round water tank on a flat bed
        parts = [box("Bed", [0, 0.95, 0], [2.2, 0.5, 4.8], "#495057"),
                 box("Tank", [0, 1.85, -0.5], [1.9, 1.6, 1.9], color, "Capsule", [90, 0, 0]),
                 box("Cab", [0, 1.7, 1.9], [2.1, 1.1, 1.2], "#e9ecef")] + wheels
    else:  # hover pumper: no wheels, floating pads and a water cannon
        parts = [box("Hull", [0, 1.3, 0], [2.6, 0.7, 4.2], color, "Capsule", [90, 0, 0]),
                 box("PadL", [-1.3, 0.6, 0], [0.5, 0.25, 3.4], "#4cc9f0"),
                 box("PadR", [1.3, 0.6, 0], [0.5, 0.25, 3.4], "#4cc9f0"),
                 box("Cannon", [0, 2.0, 0.8], [0.35, 0.9, 0.35], "#adb5bd", "Cylinder", [60, 0, 0])]
    # The screen lifts the shown model to 1.35 m; the body hangs below that, onto the turntable.
    return obj(name, position=[0, 1.35, 0], rotation=[0, 140, 0], active=(kind == 0),
               children=[obj("Model", position=[0, -1.13, 0], children=parts)])


def vehicle_selection():
    V = "/Stage"
    cars = [vehicle("Car%d" % k, c, k) for k, (n, c, p) in enumerate(VEHICLES)]
    ui = canvas("Canvas", [
        label("Title", rect((0, 1), (1, 1), (0, -50), (0, 80)), "CHOOSE YOUR VEHICLE", 52, GOLD),
        image("ScorePanel", rect((1, 1), (1, 1), (-170, -50), (300, 70)), PANEL, children=[
            label("Caption", rect((0, 0), (0.45, 1)), "SCORE", 24, "#a8dadc"),
            label("TotalEarning", rect((0.45, 0), (1, 1)), "0", 34, GOLD)]),
        button("BackButton", rect((0, 1), (0, 1), (110, -50), (170, 70)), "BACK", CALM,
               (V, "VehicleSelection", "PreviousLevel")),
        button("PrevCar", rect((0, 0.5), (0, 0.5), (90, 0), (110, 140)), "<", "#1b263bcc",
               (V, "VehicleSelection", "Back"), size=70),
        button("NextCar", rect((1, 0.5), (1, 0.5), (-90, 0), (110, 140)), ">", "#1b263bcc",
               (V, "VehicleSelection", "Next"), size=70),
        label("Price", rect((0.5, 0), (0.5, 0), (0, 175), (500, 60)), " ", 44, GOLD),
        button("BuyButton", rect((0.5, 0), (0.5, 0), (0, 85), (340, 100)), "BUY", GOOD,
               (V, "VehicleSelection", "Unlock"), size=44, active=False),
        button("SelectButton", rect((0.5, 0), (0.5, 0), (0, 85), (340, 100)), "SELECT", ACTION,
               (V, "VehicleSelection", "Select"), size=44),
        image("CashDialog", rect((0, 0), (1, 1)), "#000000b0", active=False, raycast=True, children=[
            image("Box", centred((0, 0), (700, 360)), "#1b263b", children=[
                label("Title", rect((0, 1), (1, 1), (0, -60), (0, 80)), "NOT ENOUGH SCORE", 46, GOLD),
                label("Text", centred((0, 10), (620, 90)), "Win missions to earn more score, then come back.", 28,
                      TEXT),
                button("OkButton", rect((0.5, 0), (0.5, 0), (0, 70), (220, 80)), "OK", ACTION,
                       (V, "VehicleSelection", "Ok"))])]),
        loading_screen("/Canvas/LoadingScreen", False),
    ], extra=[comp("BackKey", button="/Canvas/BackButton")])
    stage = obj("Stage", components=[comp("VehicleSelection", cars=["/Stage/Car%d" % k for k in range(len(VEHICLES))],
                                          prices=[p for (n, c, p) in VEHICLES], price="/Canvas/Price",
                                          TotalEarning="/Canvas/ScorePanel/TotalEarning",
                                          lockBtn="/Canvas/BuyButton", selectbtn="/Canvas/SelectButton",
                                          cashDialog="/Canvas/CashDialog", loadingScreenBG="/Canvas/LoadingScreen")],
                children=cars)
    names = [obj("Name%d" % k, position=[0, 4.6, 0], components=[
        comp("TextMesh", text=n, characterSize=0.5, color=c)]) for k, (n, c, p) in enumerate(VEHICLES)]
    for k, nm in enumerate(names):
        stage["children"][k].setdefault("children", []).append(nm)
        nm["transform"]["position"] = [0, 2.95, 0]
        nm["transform"]["rotation"] = [0, -140, 0]
    objects = [
        environment(sky="#0b132b", horizon="#3a506b", fog="#1c2541", fog_start=30, fog_end=120),
        sun(rotation=(45, -30, 0), color="#ffffff", intensity=0.8),
        obj("Spot", position=[-3, 6, -4], components=[comp("Light", type="Point", color="#ffd6a5", intensity=1.6,
                                                           range=14)]),
        camera([0, 3.6, -9.5], [12, 0, 0]),
        obj("Garage", children=[
            obj("Floor", position=[0, -0.5, 0], scale=[60, 1, 60],
                components=[comp("MeshRenderer", mesh="Cube", color="#1c2541")]),
            obj("Turntable", position=[0, 0.1, 0], scale=[7.5, 0.2, 7.5],
                components=[comp("MeshRenderer", mesh="Cylinder", color="#1f2a44")]),
            # The ring's glow follows the saved "SelectedCar" (the first when it is not set).
            obj("Ring", position=[0, 0.22, 0], scale=[7.9, 0.05, 7.9],
                components=[comp("MeshRenderer", mesh="Cylinder", color=ACTION, material="materials/menuGlow.json"),
                            comp("SelectedCar", mats=["materials/menuGlow.json", "materials/menuGlowBlue.json"])]),
            obj("BackWall", position=[0, 6, 14], scale=[60, 12, 1],
                components=[comp("MeshRenderer", mesh="Cube", color="#0b132b")]),
            obj("Stripe", position=[0, 2, 13.4], scale=[60, 0.4, 0.1],
                components=[comp("MeshRenderer", mesh="Cube", color=GOLD, material="materials/menuGlow.json")]),
        ]),
        stage,
        ui,
    ]
    return {"type": "scene", "name": "VehicleSelection", "objects": objects}


# ---------------------------------------------------------------- 4: story

def story():
    S = "/Story"

    def box(n, p, s, c, mesh="Cube", rot=None, extra=None, active=True, kids=None):
        comps = [comp("MeshRenderer", mesh=mesh, color=c)]
        if extra:
            comps += extra
        return obj(n, position=p, scale=s, rotation=rot, components=comps, active=active, children=kids)

    doctor = obj("Doctor", position=[0.6, 0, 1.2], rotation=[0, 200, 0], components=[
        comp("Animator", states=[
            {"name": "Idle", "motion": "none", "targets": [], "amplitude": 0, "length": 0, "speed": 1},
            {"name": "scared", "motion": "walk", "targets": ["ArmL", "ArmR"], "amplitude": 55, "length": 0.35,
             "speed": 1},
            {"name": "Death", "motion": "fall", "targets": [], "amplitude": 85, "length": 0.9, "speed": 1},
        ], defaultState="Idle", applyRootMotion=False)
    ], children=[
        box("Coat", [0, 1.05, 0], [0.75, 0.7, 0.5], "#f8f9fa", "Capsule"),
        box("Head", [0, 1.95, 0], [0.45, 0.5, 0.45], "#f1c27d", "Sphere"),
        box("Hair", [0, 2.15, -0.03], [0.47, 0.2, 0.47], "#adb5bd", "Sphere"),
        box("Glasses", [0, 1.98, 0.22], [0.32, 0.07, 0.05], "#212529"),
        obj("ArmL", position=[-0.5, 1.45, 0], children=[box("Sleeve", [0, -0.35, 0], [0.2, 0.38, 0.2], "#e9ecef",
                                                            "Cylinder")]),
        obj("ArmR", position=[0.5, 1.45, 0], children=[box("Sleeve", [0, -0.35, 0], [0.2, 0.38, 0.2], "#e9ecef",
                                                           "Cylinder")]),
        box("LegL", [-0.18, 0.3, 0], [0.22, 0.32, 0.22], "#343a40", "Cylinder"),
        box("LegR", [0.18, 0.3, 0], [0.22, 0.32, 0.22], "#343a40", "Cylinder"),
    ])
    # The chair stands tipped on its back legs, so it falls once physics takes it over.
    chair = obj("Chair", position=[-0.6, 0.6, 1.6], rotation=[0, 20, 28], components=[
        comp("Rigidbody", isKinematic=True, mass=6), comp("BoxCollider", center=[0, 0, 0], size=[0.8, 1.1, 0.8])],
        children=[box("Seat", [0, -0.05, 0], [0.8, 0.1, 0.8], "#6f4518"),
                  box("Back", [0, 0.5, -0.35], [0.8, 0.9, 0.1], "#6f4518"),
                  box("Leg", [0, -0.3, 0], [0.7, 0.5, 0.7], "#432818")])
    table = obj("Table", position=[1.9, 0.5, 2.2], rotation=[0, -10, 0], components=[
        comp("Rigidbody", isKinematic=True, mass=15), comp("BoxCollider", size=[2.0, 1.0, 1.0])],
        children=[box("Top", [0, 0.45, 0], [2.0, 0.1, 1.0], "#8d99ae"),
                  box("Base", [0, -0.05, 0], [1.8, 0.9, 0.8], "#4a4e69"),
                  box("Flask", [-0.5, 0.75, 0], [0.2, 0.5, 0.2], "#80ed99", "Cylinder"),
                  box("Screen", [0.4, 0.85, 0.2], [0.7, 0.45, 0.05], "#48cae4")])
    blood = obj("BloodSplash", position=[0.6, 1.6, 1.2], active=False, components=[
        comp("ParticleSystem", looping=False, duration=0.6, emissionRate=0, burstTimes=[0], burstCounts=[60],
             startLifetime=0.9, startSpeed=3.5, spreadAngle=70, startSize=0.12, sizeStart=1, sizeEnd=0.6,
             colorStart="#c1121f", colorEnd="#6a040f80", gravityModifier=1.0, maxParticles=80)])
    intruder = obj("Intruder", position=[-3.2, 0, 4.6], rotation=[0, 150, 0], children=[
        box("Body", [0, 1.3, 0], [1.1, 1.5, 0.7], "#212529"),
        box("Head", [0, 2.35, 0], [0.7, 0.55, 0.7], "#343a40"),
        box("Eyes", [0, 2.4, 0.36], [0.45, 0.1, 0.05], "#ff0000", extra=None),
        box("Gun", [0.55, 1.4, 0.6], [0.15, 0.15, 0.9], "#6c757d"),
    ])
    room = obj("Lab", children=[
        obj("Floor", position=[0, -0.5, 2], scale=[16, 1, 12],
            components=[comp("MeshRenderer", mesh="Cube", color="#5c677d"), comp("BoxCollider")]),
        box("RightWall", [6, 3, 2], [0.5, 7, 12], "#1d3557"),
        box("BackWall", [0, 3, 6.5], [16, 7, 0.5], "#457b9d"),
        box("LeftWall", [-6, 3, 2], [0.5, 7, 12], "#1d3557"),
        box("Door", [-3.2, 1.6, 6.2], [1.6, 3.2, 0.2], "#0b090a"),
        box("Whiteboard", [2.2, 2.6, 6.2], [3.4, 1.6, 0.1], "#f8f9fa"),
        box("Shelf", [5, 1.5, 5.5], [1.5, 3, 0.8], "#6c584c"),
        obj("Lamp", position=[0.5, 4.5, 1], components=[comp("Light", type="Point", color="#caf0f8", intensity=1.0,
                                                                 range=9)]),
        obj("Alarm", position=[-3.2, 3.6, 6.0], components=[comp("Light", type="Point", color="#ff4d4d",
                                                                      intensity=1.5, range=6)]),
    ])
    sounds = obj("Sounds", children=[
        obj("Shot", components=[comp("AudioSource", clip="audio/storyShot.json", playOnAwake=False)]),
        obj("Die", components=[comp("AudioSource", clip="audio/storyCry.json", playOnAwake=False)]),
        obj("Laugh", components=[comp("AudioSource", clip="audio/storyLaugh.json", playOnAwake=False)]),
        obj("Music", components=[comp("AudioSource", clip="audio/storyMusic.json", loop=True, volume=0.8)]),
    ])
    ui = canvas("Canvas", [
        image("TopBar", rect((0, 1), (1, 1), (0, -40), (0, 80)), "#000000"),
        image("BottomBar", rect((0, 0), (1, 0), (0, 90), (0, 180)), "#000000d0", children=[
            obj("StoryText", components=[rect((0, 0), (1, 1), (0, 0), (-160, -40)),
                                         comp("Text", text="", fontSize=30, color=TEXT, alignment="MiddleCenter",
                                              raycastTarget=False),
                                         comp("AudioSource", playOnAwake=False),
                                         comp("TextTyper", letterPause=0.04, typeClip="audio/click.json",
                                              textComp="/Canvas/BottomBar/StoryText")])]),
        button("SkipButton", rect((1, 1), (1, 1), (-100, -40), (160, 60)), "SKIP", ACTION, (S, "CutSceneHandler", "skip")),
        button("BackButton", rect((0, 1), (0, 1), (100, -40), (160, 60)), "BACK", CALM, (S, "CutSceneHandler", "Back")),
        loading_screen("/Canvas/LoadingScreen", False),
    ], extra=[comp("BackKey", button="/Canvas/BackButton")])
    handler = comp("CutSceneHandler", Doctor="/Doctor", Chair="/Chair", table="/Table", bloodSplash="/BloodSplash",
                   shoot="/Sounds/Shot", die="/Sounds/Die", laugh="/Sounds/Laugh", bgSound="/Sounds/Music",
                   objectives=STORY_TEXTS, showtextTyping="/Canvas/BottomBar/StoryText", loading="/Canvas/LoadingScreen")
    # The scene's own timeline: when the doctor is alarmed, when the intruder laughs, and when
    # each text starts; the call after the last text leaves for the mission.
    timeline = comp("SceneTimeline", target="/Story", component="CutSceneHandler",
                    times=[0.5, 1.0, 5.0, 8.0, 9.0, 14.0],
                    methods=["changeText", "AlertDoctor", "changeText", "playLaughSound", "changeText", "changeText"])
    objects = [
        obj("Story", components=[handler, timeline]),
        environment(sky="#03071e", horizon="#370617", ambient="#5c677d", fog="#03071e", fog_start=20, fog_end=60),
        camera([-0.8, 2.3, -4.2], [10, 12, 0]),
        room, doctor, chair, table, blood, intruder, sounds,
        ui,
    ]
    return {"type": "scene", "name": "Story", "objects": objects}


# ---------------------------------------------------------------- assets

def assets(write):
    write("materials/menuGlow.json", {"type": "material", "shader": "unlit", "color": "#ffffff"})
    write("materials/menuGlowBlue.json", {"type": "material", "shader": "unlit", "color": "#4cc9f0"})
    text = lambda t, c, s: {"type": "texture", "recipe": "text", "text": t, "font": "fonts/DejaVuSansBold.json",
                            "size": s, "color": c, "padding": 6}
    write("textures/soundOn.json", text("\u266b ON", "#80ed99", 44))
    write("textures/soundOff.json", text("\u266b OFF", "#ff6b6b", 44))
    write("textures/lock.json", text("LOCKED", "#ffba08", 30))
    write("textures/clear.json", {"type": "texture", "recipe": "solid", "width": 2, "height": 2, "color": "#00000000"})
    for name in ("soundOn", "soundOff", "lock"):
        write("sprites/%s.json" % name, {"type": "sprite", "texture": "textures/%s.json" % name})
    write("sprites/empty.json", {"type": "sprite", "texture": "textures/clear.json"})
    write("audio/storyShot.json", {"type": "audioClip", "recipe": "noise", "duration": 0.5, "volume": 1.0,
                                   "attack": 0.001, "decay": 0.45, "seed": 11})
    write("audio/storyCry.json", {"type": "audioClip", "recipe": "sweep", "from": 700, "to": 180, "waveform": "saw",
                                  "duration": 0.9, "volume": 0.5, "attack": 0.02, "decay": 0.5})
    write("audio/storyLaugh.json", {"type": "audioClip", "recipe": "sweep", "from": 160, "to": 90,
                                    "waveform": "square", "duration": 1.4, "volume": 0.45, "attack": 0.05,
                                    "decay": 0.6})
    write("audio/storyMusic.json", {"type": "audioClip", "recipe": "tone", "frequency": 55, "waveform": "sine",
                                    "duration": 4.0, "volume": 0.35, "attack": 0.5, "decay": 0.5})


def main():
    root = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else gp.ROOT

    def write(rel, data):
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            gp.json.dump(gp.strip_none(data), f, indent=1, ensure_ascii=False)
            f.write("\n")

    assets(write)
    write("scenes/Splash.json", splash(ADS_MANAGER))
    write("scenes/MainMenu.json", main_menu())
    write("scenes/LevelSelection.json", level_selection())
    write("scenes/VehicleSelection.json", vehicle_selection())
    write("scenes/Story.json", story())
    print("wrote the splash, main menu, level selection, vehicle selection and story scenes under " + root)


# The ad manager lives on the splash, so it exists before the main menu asks for its banner
# and survives every later scene.
ADS_MANAGER = obj("AdsManager", components=[comp("AdsManager", gameMode="Test", device="galaxyE7",
                                                 adsConfig="config/ads.json")])

if __name__ == "__main__":
    main()
