"""The ten missions' districts of the city, for the mission scene (make_gameplay_scene.py).

Level n is the object Levels/Level<n>; its first child is its fire group (inactive until the
level's enemy target is met), whose first child is the flame effect and which holds the collider
named "fire" that the water must reach. Each district stands in its own part of the city, so the
object is placed at the district's centre and everything in it is local to that centre. Level 1
plays in the city centre round the origin, which is also what the briefing shows.

The scene's own robots and objectives come from the caller: `kit.robot(name, path, position,
**stats)` builds an enemy robot.
"""
from scene_kit import (add, barrier, box, building, citizen, comp, crate, fence, house, lamp_post, obj,
                       parked_car, shape, smoke, street, tree)

# Where each district's centre stands (level 1: the city centre).
CENTRES = {1: [0, 0, 0], 2: [220, 0, 0], 3: [-220, 0, 0], 4: [0, 0, 220], 5: [0, 0, -260],
           6: [220, 0, 220], 7: [-220, 0, 220], 8: [220, 0, -220], 9: [-220, 0, -220], 10: [0, 0, 440]}

# Each level's own sky, fog and ambient light, so a level reads apart at a glance.
LOOKS = {
    1: dict(skyColor="#5d8fc9", horizonColor="#c9d6df", fogColor="#b8c6d1", ambientLight="#5a5f66"),
    2: dict(skyColor="#7fb0e0", horizonColor="#f4dcc0", fogColor="#e9d8c4", ambientLight="#6a6560"),
    3: dict(skyColor="#3f86d8", horizonColor="#d7e6f2", fogColor="#cfdde8", ambientLight="#62676e"),
    4: dict(skyColor="#6b5b4e", horizonColor="#c98d5a", fogColor="#8c7262", ambientLight="#5a4c44"),
    5: dict(skyColor="#89b7e5", horizonColor="#efe3c2", fogColor="#e5dcc5", ambientLight="#676459"),
    6: dict(skyColor="#3b3563", horizonColor="#e0855a", fogColor="#8e6a78", ambientLight="#4a4250"),
    7: dict(skyColor="#4b5560", horizonColor="#9aa3a8", fogColor="#7d868c", ambientLight="#4d5257"),
    8: dict(skyColor="#20253a", horizonColor="#6a3f5a", fogColor="#3a3247", ambientLight="#3e3a4a"),
    9: dict(skyColor="#8a9aa8", horizonColor="#d9c7a3", fogColor="#b4ab9a", ambientLight="#5d5a52"),
    10: dict(skyColor="#16203a", horizonColor="#b0523a", fogColor="#3d2c33", ambientLight="#3f3a42"),
}


def look(n, fog_end=170):
    return obj("Look", components=[comp("RenderSettings", fog=True, fogMode="Linear", fogStartDistance=40,
                                        fogEndDistance=fog_end, **LOOKS[n])])


# ---------------------------------------------------------------- fire

def fire_group(position, target_size, burning=None, light_range=16, big=1.0, flame_height=0.0):
    """Flames, a hot core, smoke, embers and a flickering light over the thing that burns; the
    "fire" collider takes the water, and the trigger tagged "Fire" burns what stands in it.
    `flame_height` lifts the flames onto the top of a wreck that would otherwise hide them."""
    s = big
    lift = [0, flame_height, 0] if flame_height else None
    flames = obj("FireEffect", position=lift, rotation=[-90, 0, 0], components=[
        comp("ParticleSystem", emissionRate=int(70 * s), startLifetime=1.1, startSpeed=2.6 * s, spreadAngle=28,
             startSize=1.7 * s, sizeStart=1.0, sizeEnd=0.25, colorStart="#ffb347", colorEnd="#ff330000",
             gravityModifier=-0.15, maxParticles=int(320 * s)),
        comp("Light", type="Point", color="#ff8c32", intensity=2.6, range=light_range),
        comp("FireFlicker"),
    ], children=[
        obj("Core", components=[comp("ParticleSystem", emissionRate=int(40 * s), startLifetime=0.6,
                                     startSpeed=1.6 * s, spreadAngle=16, startSize=1.0 * s, sizeStart=1.0,
                                     sizeEnd=0.3, colorStart="#fff2a8", colorEnd="#ff8c0000",
                                     gravityModifier=-0.1, maxParticles=int(120 * s))]),
        obj("Embers", components=[comp("ParticleSystem", emissionRate=int(18 * s), startLifetime=2.2,
                                       startSpeed=4.5 * s, spreadAngle=35, startSize=0.12, sizeStart=1.0,
                                       sizeEnd=0.4, colorStart="#ffd27f", colorEnd="#ff450000",
                                       gravityModifier=-0.05, maxParticles=80)]),
    ])
    w, h, d = target_size
    kids = [flames,
            smoke("Smoke", [0, h, 0], rate=int(10 * s), size=3.5 * s),
            obj("fire", position=[0, h / 2, 0], scale=target_size, components=[comp("BoxCollider")]),
            obj("BurningZone", tag="Fire", position=[0, h / 2, 0], components=[
                comp("BoxCollider", isTrigger=True, size=[w + 1.5, h + 1, d + 1.5])])]
    if burning:
        kids.append(burning)
    return obj("FireGroup", position=position, active=False, children=kids)


# ---------------------------------------------------------------- the districts' layouts

def avenue(prefix, styles, z_from, z_to, x_side=16, step=18, heights=(10, 14, 18, 12, 22, 9), depth=12):
    """A row of buildings on both sides of a street along z."""
    kids = []
    i = 0
    for side in (-1, 1):
        for z in range(z_from, z_to + 1, step):
            h = heights[i % len(heights)]
            kids.append(building("%s%d" % (prefix, i), [side * (x_side + depth / 2), 0, z], [depth, h, step - 2],
                                 styles[i % len(styles)]))
            i += 1
    return kids


def street_props(prefix, z_from, z_to, x=7.5, lit=False, trees=True, cars=("#c0392b", "#2471a3", "#f1c40f"),
                 clear_of=None):
    """Lamps, trees and parked cars along a street; no car parks within 16 m of `clear_of` (the
    fire's z), so the way to it stays open."""
    kids = []
    for i, z in enumerate(range(z_from, z_to + 1, 24)):
        kids.append(lamp_post("%sLamp%d" % (prefix, i), [x + 1.2, 0.1, z], lit=lit))
        if trees:
            kids.append(tree("%sTree%d" % (prefix, i), [-x - 1.2, 0.1, z + 12]))
    for i, z in enumerate(range(z_from + 8, z_to + 1, 36)):
        if clear_of is not None and abs(z - clear_of) < 16:
            continue
        kids.append(parked_car("%sCar%d" % (prefix, i), [x - 2.6, 0, z], cars[i % len(cars)]))
    return kids


def ground(color, size=180):
    return obj("Ground", position=[0, -0.5, 0], scale=[size, 1, size],
               components=[comp("MeshRenderer", mesh="Cube", color=color), comp("BoxCollider"),
                           comp("NavMeshSurface", walkable=True)])


def marker(name, position, color):
    """A point the minimap shows (red, green or yellow) with a post that shows it in the world."""
    paint = {"Red": "#e74c3c", "Green": "#2ecc71", "Yellow": "#f1c40f"}[color]
    # The disc lies just above the sidewalks' top (0.1 m), not in it, so the two never flicker;
    # a slim post with a lamp on top shows the spot from afar without walling off the view.
    return obj(name, position=position, components=[comp("MiniMapMarker", color=color)], children=[
        shape("Beacon", "Cylinder", [0, 0.12, 0], [1.6, 0.02, 1.6], color=paint, material=None),
        shape("Post", "Cylinder", [0, 1.1, 0], [0.05, 1.0, 0.05], color=paint),
        shape("Lamp", "Sphere", [0, 2.2, 0], [0.3, 0.3, 0.3], color=paint, material="materials/glow.json")])


def city_centre():
    """Level 1's street and the city centre round the origin, seen behind every briefing."""
    kids = [ground("#3d4a3d", 240), street("MainStreet", [0, 0, 10], 130),
            street("CrossStreet", [0, 0, 40], 90, along="x")]
    kids += avenue("Building", ["brick", "sand", "concrete", "glass", "cream", "teal"], -20, 80, x_side=14, step=20)
    kids += street_props("", -20, 80, clear_of=28)
    kids.append(box("MetalContainer", [-6, 1.3, 16], [2.5, 2.6, 6], "#5d6d7e", physic="physics/metal.json"))
    kids += [barrier("Barrier0", [3, 0, 34]), barrier("Barrier1", [-2, 0, 36], rotation=[0, 20, 0])]
    return obj("City", children=kids)


def helicopter(position):
    return obj("CrashedHelicopter", position=position, rotation=[8, 35, 14], children=[
        shape("Cabin", "Capsule", [0, 1.2, 0], [2.6, 2.0, 4.2], color="#1f618d"),
        shape("Tail", "Cube", [0, 1.6, -3.8], [0.5, 0.5, 4.0], color="#1a5276"),
        shape("Rotor", "Cube", [0.4, 2.4, 0.2], [7.5, 0.08, 0.35], color="#17202a", rotation=[0, 20, 6]),
        shape("Skid", "Cube", [0, 0.1, 0], [2.4, 0.15, 3.6], color="#212f3d"),
    ])  # the burning wreck's own collider is the fire's, which takes the water


def level1(kit):
    return [fire_group([8, 0, 28], [4, 3.5, 5], flame_height=1.8), helicopter([8, 0, 29]),
            kit.robot("EnemyRobot", "/Levels/Level1/EnemyRobot", [0.9, 0, 12]),
            marker("Goal", [8, 0, 24], "Red"), marker("Waypoint", [5.5, 0, 16], "Green")]


def level2(kit):
    """Old town, morning: the robots came down the high street and a house is burning; the
    neighbours watch from across the road."""
    p = "/Levels/Level2/"
    kids = [fire_group([7.2, 0, 30], [2.5, 4, 7], big=1.3), look(2), ground("#4f6b3a"),
            street("HighStreet", [0, 0, 0], 170)]
    for i, z in enumerate(range(-60, 61, 20)):
        for side in (-1, 1):
            if side == 1 and z == 20:
                kids.append(house("BurningHouse", [13, 0, 30], [9, 5, 9], "materials/facade_brick2.json", "#4a2a22"))
                continue
            style = ["cream2", "white2", "sand2", "brick2"][(i + side) % 4]
            kids.append(house("House%d%s" % (i, "LR"[side > 0]), [side * 14, 0, z], [9, 4.5, 10],
                              "materials/facade_%s.json" % style, ["#7b3b2f", "#4d5656", "#6e4b2a"][i % 3]))
            kids.append(fence("Fence%d%s" % (i, "LR"[side > 0]), [side * 8.8, 0, z], 12, along="z"))
    kids += street_props("", -60, 60, trees=True, clear_of=30)
    kids += [citizen("Citizen%d" % i, [-7.5, 0.1, 24 + i * 1.2], c, rotation=[0, 90, 0])
             for i, c in enumerate(["#e74c3c", "#3498db", "#27ae60", "#8e44ad"])]
    kids += [kit.robot("Robot1", p + "Robot1", [4, 0, 18]),
             kit.robot("Robot2", p + "Robot2", [-3, 0, 34])]
    kids += [marker("HouseMark", [8, 0, 30], "Red")]
    return kids


def level3(kit):
    """The grand plaza at noon: robots come in waves round the fountain; the last wave cleared
    ends the attack. A news kiosk burns at the plaza's edge."""
    p = "/Levels/Level3/"
    # Warm grey paving with a darker ring round the fountain: the noon sun washes a pale square
    # out to a blank sheet.
    kids = [fire_group([-11.8, 0, 26], [1.4, 3, 3]), look(3), ground("#5d6b52"),
            street("Avenue", [0, 0, -50], 80),
            shape("Plaza", "Cube", [0, 0.03, 20], [60, 0.06, 60], color="#8d8374"),
            shape("FountainRing", "Cylinder", [0, 0.07, 20], [16, 0.01, 16], color="#6f665a"),
            shape("KioskRoof", "Cube", [-14.5, 3.1, 26], [3.8, 0.2, 3.8], color="#145a32"),
            obj("Fountain", position=[0, 0, 20], components=[comp("BoxCollider", center=[0, 0.6, 0], size=[8, 1.2, 8])],
                children=[shape("Basin", "Cylinder", [0, 0.5, 0], [8, 0.5, 8], color="#d5cfc4"),
                          shape("Water", "Cylinder", [0, 0.95, 0], [7.2, 0.1, 7.2], color="#5dade2"),
                          shape("Column", "Cylinder", [0, 2, 0], [0.8, 1.5, 0.8], color="#d5cfc4")]),
            shape("Kiosk", "Cube", [-14.5, 1.5, 26], [3, 3, 3], color="#1e8449", solid=True)]
    kids += avenue("Palace", ["white", "cream", "sand"], -10, 50, x_side=32, step=20, heights=(16, 20, 16))
    for i in range(8):
        kids.append(tree("PlazaTree%d" % i, [-26 + (i % 4) * 17, 0, -6 + (i // 4) * 52]))
    waves = []
    spots = [[[6, 0, 30], [-6, 0, 32]], [[14, 0, 40], [-14, 0, 42], [0, 0, 46]], [[8, 0, 48], [-8, 0, 50]]]
    for w, wave in enumerate(spots):
        robots = [kit.robot("Robot%d" % j, p + "Wave%d/Robot%d" % (w + 1, j), pos, health=100 + 30 * w)
                  for j, pos in enumerate(wave)]
        waves.append(obj("Wave%d" % (w + 1), active=(w == 0), children=robots))
    kids += waves
    kids.append(obj("Objective", components=[comp("EnemyManager"),
                                             comp("EnemyWaves", waves=[p + "Wave1", p + "Wave2", p + "Wave3"])]))
    return kids


def level4(kit):
    """The battlefield: a broken street under a dust-brown sky, burning offices and robots in
    groups behind barriers; a rocket takes a group at once."""
    p = "/Levels/Level4/"
    kids = [fire_group([-14.5, 0, 40], [2.5, 8, 14], big=1.6, light_range=24), look(4), ground("#5e5248"),
            street("Street", [0, 0, 0], 170)]
    kids += avenue("Office", ["concrete", "rust", "concrete"], -60, 60, x_side=16, step=20,
                   heights=(14, 8, 18, 6, 12, 16))
    for i in range(10):
        kids.append(crate("Rubble%d" % i, [(-1) ** i * (7 + i % 3), 0.6, -30 + i * 7], size=1.0 + (i % 3) * 0.4,
                          color="#6e6259"))
        kids.append(smoke("Smoke%d" % i, [(-1) ** i * 16, 6 + i % 3 * 3, -50 + i * 12], rate=5))
    kids += [barrier("Barrier%d" % i, [(-1) ** i * 3, 0, 6 + i * 9]) for i in range(6)]
    groups = [[[-3, 0, 14], [0, 0, 16]], [[4, 0, 30], [7, 0, 32]], [[-4, 0, 46], [-7, 0, 48]]]
    n = 0
    for g in groups:
        for pos in g:
            n += 1
            kids.append(kit.robot("Robot%d" % n, p + "Robot%d" % n, pos, health=120))
    kids.append(marker("Offices", [-14, 0, 40], "Red"))
    return kids


def level5(kit):
    """The ring road south: the fire is at a fuel depot far down the road. Take the truck, race
    there, and fight the robots guarding it."""
    p = "/Levels/Level5/"
    depot = -560
    kids = [fire_group([2.5, 0, depot + 5], [2.5, 3.5, 9], big=1.4), look(5, fog_end=230),
            obj("Ground", position=[0, -0.5, -280], scale=[70, 1, 720], components=[
                comp("MeshRenderer", mesh="Cube", color="#6f8f4e"), comp("BoxCollider"),
                comp("NavMeshSurface", walkable=True)]),
            street("Road", [0, 0, -280], 700, width=12)]
    for i, z in enumerate(range(depot + 20, 41, 28)):
        kids.append(tree("Tree%d" % i, [-14 - (i % 3) * 4, 0, z]))
        kids.append(tree("TreeR%d" % i, [16 + (i % 2) * 5, 0, z + 10], crown="#2f6b32"))
        if i % 2 == 0:
            kids.append(lamp_post("Lamp%d" % i, [8.5, 0.1, z]))
    kids += [shape("Depot", "Cube", [14, 3, depot], [12, 6, 16], material="materials/facade_rust2.json", solid=True),
             shape("Tanker", "Capsule", [6, 1.6, depot + 5], [2.6, 4, 2.6], color="#d0d3d4", rotation=[90, 0, 0],
                   solid=True),
             shape("Sign", "Cube", [-8, 2.5, 20], [4, 2, 0.2], color="#1e8449"),
             fence("FenceL", [-10, 0, depot], 30, along="z"), fence("FenceR", [22, 0, depot - 12], 20, along="x")]
    spots = [[-4, 0, depot + 30], [4, 0, depot + 26], [0, 0, depot + 20], [-6, 0, depot + 14], [6, 0, depot + 12],
             [-2, 0, depot + 8], [3, 0, depot - 2], [-5, 0, depot - 6]]
    kids += [kit.robot("Robot%d" % i, p + "Robot%d" % i, pos, health=100, rotation=(0, 0, 0))
             for i, pos in enumerate(spots, 1)]
    kids.append(marker("Depot", [6, 0, depot + 10], "Yellow"))
    return kids


def level6(kit):
    """The suburb at dusk: houses burn along a crescent, and a friend is trapped in the last
    one; clear the robots, then get to the yellow mark."""
    p = "/Levels/Level6/"
    kids = [fire_group([-7.8, 0, 35], [2.5, 4, 8], big=1.3), look(6), ground("#3f5a34"),
            street("Crescent", [0, 0, 10], 160)]
    for i, z in enumerate(range(-50, 71, 17)):
        for side in (-1, 1):
            style = ["cream2", "white2", "teal2", "sand2"][(i + side) % 4]
            kids.append(house("House%d%s" % (i, "LR"[side > 0]), [side * 13, 0, z], [8, 4, 9],
                              "materials/facade_%s.json" % style, ["#5d4037", "#37474f", "#6d4c41"][i % 3]))
            kids.append(tree("Tree%d%s" % (i, "LR"[side > 0]), [side * 8.5, 0, z + 8], height=4.5, crown="#2e5e2a"))
    kids += [lamp_post("Lamp%d" % i, [7, 0.1, z], lit=True) for i, z in enumerate(range(-50, 71, 20))]
    spots = [[-3, 0, 0], [3, 0, 6], [-4, 0, 22], [4, 0, 28], [0, 0, 44], [-5, 0, 50], [5, 0, 62], [-3, 0, 68],
             [3, 0, 80], [0, 0, 86]]
    kids += [kit.robot("Robot%d" % i, p + "Robot%d" % i, pos, health=110) for i, pos in enumerate(spots, 1)]
    kids.append(obj("FriendsHouse", position=[0, 0, 72], children=[
        marker("YellowMark", [0, 0, 0], "Yellow"),
        citizen("Friend", [0, 0.1, 2], "#f39c12"),
    ], components=[comp("BoxCollider", isTrigger=True, center=[0, 1, 0], size=[5, 2, 5]),
                   comp("Rigidbody", isKinematic=True, useGravity=False), comp("EnemyManagerWithPoint")]))
    return kids


def level9(kit):
    """The factory yard: rivals torch the sheds from the far end; long sight lines for the rifle."""
    p = "/Levels/Level9/"
    kids = [fire_group([0, 0, 96], [12, 6, 3], big=1.7, light_range=26), look(9, fog_end=220), ground("#6d6a62", 340),
            street("YardRoad", [0, 0, 60], 220, width=14, markings=False)]
    for i, z in enumerate(range(-20, 101, 30)):
        for side in (-1, 1):
            kids.append(building("Shed%d%s" % (i, "LR"[side > 0]), [side * 24, 0, z], [18, 9, 24],
                                 ["rust", "concrete"][(i + side) % 2]))
    kids += [shape("Chimney%d" % i, "Cylinder", [30, 14, -10 + 40 * i], [2.5, 14, 2.5], color="#7b7d7d", solid=True)
             for i in range(3)]
    kids += [crate("Crate%d" % i, [(-1) ** i * 11, 0.6, 10 + i * 6], color="#a0522d") for i in range(8)]
    spots = [[x, 0, z] for z in (40, 75, 110, 140) for x in (-8, -3, 3, 8)][:14]
    kids += [kit.robot("Robot%d" % i, p + "Robot%d" % i, pos, health=130) for i, pos in enumerate(spots, 1)]
    kids.append(box("BurningShed", [0, 4, 102], [16, 8, 8], "#6e2c00"))
    kids.append(marker("Sheds", [0, 0, 88], "Red"))
    return kids


def floodlight(name, position, facing, lit):
    """A mast behind the stands with a bank of lamps turned to the sand, out of the fight's way."""
    kids = [shape("Mast", "Cylinder", [0, 7, 0], [0.35, 7, 0.35], color="#3d4148"),
            shape("Frame", "Cube", [0, 14.2, 0.4], [4.2, 1.6, 0.3], color="#2c3035")]
    kids += [shape("Lamp%d" % i, "Cube", [-1.5 + i, 14.2, 0.6], [0.8, 1.2, 0.12], color="#fff6d8",
                   material="materials/glow.json") for i in range(4)]
    if lit:
        kids.append(obj("Light", position=[0, 13, 3], components=[
            comp("Light", type="Point", color="#fff1cf", intensity=1.6, range=34)]))
    return obj(name, position=position, rotation=[0, facing, 0], children=kids,
               components=[comp("BoxCollider", center=[0, 7, 0], size=[0.7, 14, 0.7])])


def level8(kit):
    """The night arena: a ring of stands round a sand floor; robots pour in from the gates."""
    p = "/Levels/Level8/"
    kids = [fire_group([0, 0, 40.2], [6, 5, 1.5], big=1.4), look(8), ground("#3b3a3f"),
            shape("Sand", "Cylinder", [0, 0.03, 20], [70, 0.06, 70], color="#c2a878")]
    for i in range(16):
        import math
        a = i / 16 * 2 * math.pi
        kids.append(box("Stand%d" % i, [math.sin(a) * 38, 2.5, 20 + math.cos(a) * 38], [14, 5, 4], "#5d6d7e",
                        rotation=[0, math.degrees(a), 0]))
        if i % 2 == 0:
            kids.append(floodlight("Flood%d" % i, [math.sin(a) * 42, 0, 20 + math.cos(a) * 42],
                                   math.degrees(a) + 180, lit=(i % 4 == 0)))
    kids.append(shape("Stage", "Cube", [0, 3, 44], [6, 6, 6], color="#922b21", solid=True))
    # Two squads in the sand and a pair held back behind the stage, so they come on in turns.
    spots = [[x, 0, z] for z in (8, 26) for x in (-12, -6, 0, 6, 12)] + [[-8, 0, 50], [8, 0, 50]]
    kids += [kit.robot("Robot%d" % i, p + "Robot%d" % i, pos, health=140) for i, pos in enumerate(spots, 1)]
    kids += [kit.robot("Champion", p + "Champion", [-4, 0, 40], health=300, active=False),
             kit.robot("Challenger", p + "Challenger", [4, 0, 40], health=300, active=False)]
    kids.append(obj("Arena", components=[comp("ArenaControl", robot1=p + "Champion", robot2=p + "Challenger")]))
    return kids


# ---------------------------------------------------------------- level 7: the prison escape

# The player's cell in the row along the yard's south wall, local to the district: its middle,
# and the z of its barred front, whose door the warden opens when he comes to check.
CELL_X, CELL_FRONT = -8, -8.5
FRIEND_CELL_X = -16
PRISONER_SIT = {"Hips": [0, 0.62, 0.05], "Torso": [0, 1.1, 0.02], "Head": [0, 1.78, 0.02]}
PRISONER_STAND = {"Hips": [0, 0.82, 0], "Torso": [0, 1.3, 0], "Head": [0, 1.98, 0]}


def _pose_track(path, frames):
    """(time, value) position keys of one part."""
    return {"path": path, "position": [{"time": t, "value": v} for t, v in frames]}


def prisoner_clips():
    """The stand-in robot sits on his cot, thighs along it, until "up" gets him on his feet."""
    sit_legs = {"LegL": ([-0.2, 0.6, 0.32], [90, 0, 0]), "LegR": ([0.2, 0.6, 0.32], [90, 0, 0]),
                "BootL": ([-0.2, 0.3, 0.72], [0, 0, 0]), "BootR": ([0.2, 0.3, 0.72], [0, 0, 0])}
    stand_legs = {"LegL": ([-0.2, 0.42, 0], [0, 0, 0]), "LegR": ([0.2, 0.42, 0], [0, 0, 0]),
                  "BootL": ([-0.2, 0.08, 0.06], [0, 0, 0]), "BootR": ([0.2, 0.08, 0.06], [0, 0, 0])}

    def clip(name, length, a, b, legs_a, legs_b):
        tracks = [_pose_track("Model/" + p, [(0, a[p]), (length, b[p])]) for p in a]
        for p in legs_a:
            tracks.append({"path": "Model/" + p,
                           "position": [{"time": 0, "value": legs_a[p][0]}, {"time": length, "value": legs_b[p][0]}],
                           "rotation": [{"time": 0, "value": legs_a[p][1]}, {"time": length, "value": legs_b[p][1]}]})
        return {"type": "animationClip", "name": name, "length": length, "loop": False, "tracks": tracks}
    return {"animations/prison/RobotSit.json": clip("Sit", 0.1, PRISONER_SIT, PRISONER_SIT, sit_legs, sit_legs),
            "animations/prison/RobotGetUp.json": clip("GetUp", 0.9, PRISONER_SIT, PRISONER_STAND, sit_legs,
                                                      stand_legs)}


def door_clips():
    """The cell door slides aside behind the bars beside it, and stays open."""
    def clip(name, length, a, b):
        return {"type": "animationClip", "name": name, "length": length, "loop": False,
                "tracks": [_pose_track("Bars", [(0, a), (length, b)])]}
    return {"animations/prison/CellDoorShut.json": clip("Shut", 0.1, [0, 0, 0], [0, 0, 0]),
            "animations/prison/CellDoorOpen.json": clip("Open", 1.2, [0, 0, 0], [2.3, 0, 0.3])}


def guard_ragdoll():
    """What a warden leaves when he falls: his uniform on the ground."""
    return {"type": "template", "object": obj("GuardRagdoll", children=[
        shape("Body", "Cube", [0, 0.9, 0], [0.56, 0.7, 0.32], color="#1f3a5f"),
        shape("Legs", "Cube", [0, 0.35, 0], [0.46, 0.7, 0.28], color="#1b2631"),
        shape("Head", "Sphere", [0, 1.45, 0], [0.32, 0.34, 0.32], color="#e0ac69"),
    ], components=[comp("Rigidbody", mass=70), comp("BoxCollider", center=[0, 0.8, 0], size=[0.6, 1.6, 0.4])])}


def assets():
    """The files the districts use besides the scene: level 7's clips, ragdoll and environment."""
    out = {"templates/GuardRagdoll.json": guard_ragdoll()}
    out.update(prisoner_clips())
    out.update(door_clips())
    out.update(environments())
    return out


def bars(name, position, width, height=3.2, step=0.32, color="#3d4348"):
    """A row of vertical bars with rails, `width` across x, standing on `position`."""
    n = max(2, int(width / step) + 1)
    kids = [shape("Bar%d" % i, "Cylinder", [-width / 2 + i * width / (n - 1), height / 2, 0], [0.07, height / 2, 0.07],
                  color=color) for i in range(n)]
    kids += [shape("RailTop", "Cube", [0, height - 0.06, 0], [width + 0.1, 0.12, 0.12], color=color),
             shape("RailLow", "Cube", [0, 0.35, 0], [width + 0.1, 0.1, 0.1], color=color)]
    return obj(name, position=position, children=kids)


def cell(name, x, front=CELL_FRONT, back=-14.5, width=6.0):
    """A cell against the south wall: two side walls, a barred front with a door opening in the
    middle (the bars either side are solid, the opening is not), a cot and a lamp."""
    depth = front - back
    z = (front + back) / 2
    side = (width - 2.6) / 2  # each barred part beside the 2.6 m opening
    kids = [box("WallL", [x - width / 2, 1.6, z], [0.4, 3.2, depth], "#9a9d96"),
            box("WallR", [x + width / 2, 1.6, z], [0.4, 3.2, depth], "#9a9d96"),
            shape("Floor", "Cube", [x, 0.04, z], [width, 0.08, depth], color="#6c6f68"),
            box("Cot", [x - width / 2 + 0.8, 0.25, z - 0.5], [1.1, 0.5, 2.4], "#7e5a3a"),
            shape("Blanket", "Cube", [x - width / 2 + 0.8, 0.52, z - 1.0], [1.12, 0.06, 1.3], color="#5d6d7e"),
            obj("Lamp", position=[x, 3.0, z], components=[comp("Light", type="Point", color="#ffe2a8",
                                                               intensity=1.2, range=7)])]
    for s in (-1, 1):
        cx = x + s * (1.3 + side / 2)
        kids.append(obj("Front" + "LR"[s > 0], position=[cx, 0, front], children=[bars("Bars", [0, 0, 0], side)],
                        components=[comp("BoxCollider", center=[0, 1.6, 0], size=[side, 3.2, 0.2])]))
    return obj(name, children=kids)


def cell_door(path, x, warden):
    """The barred door of the player's cell: shut until the warden comes near, then it slides
    aside and stays open. It has no collider, so the way in and out is always on the map."""
    anim = comp("Animator", applyRootMotion=False, defaultState="Shut",
                parameters=[{"name": "character_nearby", "type": "bool", "default": 0}],
                states=[{"name": "Shut", "motion": "clip", "clip": "animations/prison/CellDoorShut.json"},
                        {"name": "Open", "motion": "clip", "clip": "animations/prison/CellDoorOpen.json"}],
                transitions=[{"from": "Shut", "to": "Open", "exitTime": -1,
                              "conditions": [{"parameter": "character_nearby", "mode": "true"}]}])
    return obj("CellDoor", position=[x, 0, CELL_FRONT + 0.12], components=[
        anim, comp("AutoOpenDoor", character=warden, distanceToOpen=4.5)],
        children=[obj("Bars", children=[bars("Grid", [0, 0, 0], 2.5, height=3.0, color="#2e3236"),
                                        shape("Lock", "Cube", [1.1, 1.2, 0.08], [0.2, 0.3, 0.12], color="#b7950b")])])


def fake_prisoner(x):
    """The player's robot as he waits in the cell, sitting on the cot along the cell's left wall.
    He carries the player's tag until the take-over, so the warden comes to him and stops
    beside the cot, clear of the spot where the robot takes over and its camera behind it;
    "up" stands him up."""
    import player_model
    anim = comp("Animator", applyRootMotion=False, defaultState="Sit",
                parameters=[{"name": "up", "type": "trigger", "default": 0}],
                states=[{"name": "Sit", "motion": "clip", "clip": "animations/prison/RobotSit.json"},
                        {"name": "GetUp", "motion": "clip", "clip": "animations/prison/RobotGetUp.json"}],
                transitions=[{"from": "Sit", "to": "GetUp", "exitTime": -1,
                              "conditions": [{"parameter": "up", "mode": "trigger"}]}])
    return obj("FakePrisoner", tag="Player", position=[x - 3 + 0.65, 0, -12.0], rotation=[0, 90, 0], components=[anim],
               children=[obj("Model", children=player_model.parts())])


def warden(path, position):
    """The guard who checks the cells: the character kit's guard walks him to the prisoner and
    fights hand to hand; his body takes the player's rounds and his hit points fall like a
    robot's (Robot_Destroy), so every weapon of the player counts against him."""
    kids = [shape("Legs", "Cube", [0, 0.45, 0], [0.46, 0.9, 0.28], color="#1b2631"),
            shape("Jacket", "Cube", [0, 1.22, 0], [0.58, 0.7, 0.34], color="#1f3a5f"),
            shape("Badge", "Cube", [0.16, 1.38, 0.18], [0.1, 0.1, 0.02], color="#f4d03f"),
            shape("Belt", "Cube", [0, 0.92, 0], [0.6, 0.08, 0.36], color="#17202a"),
            shape("Head", "Sphere", [0, 1.78, 0], [0.32, 0.34, 0.32], color="#e0ac69"),
            shape("Cap", "Cube", [0, 1.97, 0.04], [0.38, 0.1, 0.44], color="#17202a"),
            shape("Baton", "Cylinder", [0.36, 0.95, 0.12], [0.06, 0.32, 0.06], color="#111111", rotation=[20, 0, 0]),
            obj("Body", tag="Weapon", position=[0, 1.0, 0], components=[comp("BoxCollider", size=[0.7, 2.0, 0.5])]),
            obj("HealthLabel", position=[0, 2.4, 0], components=[
                comp("TextMesh", text="90", characterSize=0.35, color="#ff6b6b")])]
    return obj("Warden", tag="Enemy", position=position, rotation=[0, 180, 0], children=kids, components=[
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("BoxCollider", isTrigger=True, center=[0, 1.0, 0], size=[0.8, 2.0, 0.6]),
        comp("AudioSource", spatialBlend=1, playOnAwake=False),
        comp("NavMeshAgent", speed=2.8, acceleration=8, angularSpeed=240, radius=0.4, height=2.0),
        comp("AICharacter", role="Guard", attackKind="Melee", sightRange=45, attackRange=1.6, attackDamage=4,
             attackInterval=1.4, hitStunTime=0.2),
        comp("Robot_Destroy", Robot_health=90.0, sniperrifle_damage=50, explosion_damage=10, firedamage=1,
             knifedamage=10, ragdoll="templates/GuardRagdoll.json", robot_health=path + "/HealthLabel",
             audioSource=path, deathSound="audio/explosion.json")])


def prison_environment():
    """The compound's dressing round the yard: watchtowers with lights, floodlights on the
    walls, the cell blocks' roofs and a parked van. Stored as one environment and placed by the
    level's EnviornmnetLoader when the level opens."""
    kids = []
    for i, (x, z) in enumerate([(-28, -13), (28, -13), (-28, 63), (28, 63)]):
        kids.append(obj("Tower%d" % i, position=[x, 0, z], children=[
            shape("Leg", "Cube", [0, 4, 0], [2.2, 8, 2.2], color="#6b6e69"),
            shape("Cabin", "Cube", [0, 9, 0], [3.6, 2.2, 3.6], color="#565a55"),
            shape("Roof", "Cube", [0, 10.3, 0], [4.2, 0.3, 4.2], color="#3b3e3a"),
            shape("Glass", "Cube", [0, 9.2, 0], [3.7, 0.8, 3.7], color="#9fc5d6"),
            obj("Searchlight", position=[0, 9, 0], components=[comp("Light", type="Point", color="#fff6d5",
                                                                     intensity=1.5, range=18)])],
            components=[comp("BoxCollider", center=[0, 4, 0], size=[2.2, 8, 2.2])]))
    for i, z in enumerate(range(0, 61, 20)):
        for s in (-1, 1):
            kids.append(obj("Flood%d%s" % (i, "LR"[s > 0]), position=[s * 29.3, 5.2, z], children=[
                shape("Lamp", "Cube", [0, 0, 0], [0.5, 0.35, 0.5], color="#fff3c4", material="materials/glow.json")],
                components=[comp("Light", type="Point", color="#ffe9b0", intensity=1.0, range=12)]))
    kids.append(obj("Van", position=[-22, 0, 54], rotation=[0, 90, 0], children=[
        shape("Body", "Cube", [0, 1.2, 0], [2.2, 1.9, 5], color="#1f3a5f"),
        shape("Stripe", "Cube", [0, 1.3, 0], [2.22, 0.25, 5.02], color="#f4f6f7"),
        shape("Windscreen", "Cube", [0, 1.6, 2.45], [1.9, 0.7, 0.1], color="#85c1e9"),
        *[shape("Wheel%d" % i, "Cylinder", [sx * 1.05, 0.4, sz * 1.7], [0.8, 0.15, 0.8], color="#17202a",
                rotation=[0, 0, 90]) for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]],
        components=[comp("BoxCollider", center=[0, 1.2, 0], size=[2.2, 2.4, 5])]))
    # Walls and solid props block the walk map; the level's own bake takes them in once placed.
    return obj("PrisonEnvironment", position=CENTRES[7], children=kids,
               components=[comp("NavMeshSurface", walkable=False)])


def environments():
    return {"templates/environment/Prison.json": {"type": "template", "object": prison_environment()}}


def level7(kit):
    """The old prison. The player's robot waits in a locked cell, seen from the cell's corner,
    with no controls: the warden walks over to check on him, the door slides open and the robot
    gets up and takes over. Shooting the warden raises the alarm and the yard's robots come on;
    the last of them down, the key shows; it opens the red circle at the gate. The friend in
    the next cell must live, and a hint outside his cell says what comes first."""
    p = "/Levels/Level7/"
    warden_path = p + "Wave1/Warden"
    kids = [fire_group([12.8, 0, 36], [2.5, 4, 8]), look(7), ground("#5b5f57"),
            shape("Yard", "Cube", [0, 0.03, 25], [60, 0.06, 80], color="#7f8378")]
    # The walls round the yard, with the gate in the far wall.
    kids += [box("WallW", [-30, 3, 25], [1, 6, 80], "#8c8f8a"), box("WallE", [30, 3, 25], [1, 6, 80], "#8c8f8a"),
             box("WallS", [0, 3, -15], [60, 6, 1], "#8c8f8a"),
             box("WallNW", [-18, 3, 65], [24, 6, 1], "#8c8f8a"), box("WallNE", [18, 3, 65], [24, 6, 1], "#8c8f8a")]
    kids += [building("CellBlock%d" % i, [(-1) ** i * 20, 0, 10 + (i // 2) * 26], [12, 7, 18], "concrete")
             for i in range(4)]
    kids += [cell("Cell", CELL_X), cell("FriendCell", FRIEND_CELL_X), cell("EmptyCell", 0),
             cell_door(p + "CellDoor", CELL_X, warden_path), fake_prisoner(CELL_X)]
    # The prisoner's view until the take-over: from the yard, high, through the bars onto him
    # on his cot; the warden walks into the picture from behind.
    kids.append(obj("FakePrisonerCam", tag="MainCamera", position=[CELL_X + 3.5, 4.2, CELL_FRONT + 6],
                    rotation=[15, 198, 0],
                    components=[comp("Camera", fieldOfView=62, nearClipPlane=0.1, farClipPlane=300,
                                     clearFlags="Skybox"), comp("AudioListener")]))
    kids.append(obj("CellTrigger", position=[CELL_X, 0, (CELL_FRONT - 14.5) / 2], components=[
        comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[5.4, 3, 5.4]),
        comp("ActivatePrisoner", fakePrisoner=p + "FakePrisoner", prisoner="/Player", fakePrisonerCam=p + "FakePrisonerCam",
             prisonerCam="/PlayerCamera", mobileCanvas="/Canvas/RobotControls", uiCanvas="/Canvas")]))
    # The warden stands first; the yard's robots come on when he falls.
    kids.append(obj("Wave1", children=[warden(warden_path, [2, 0, 6])]))
    spots = [[x, 0, z] for z in (30, 46) for x in (-12, -4, 4, 12)] + [[-8, 0, 58], [0, 0, 60], [8, 0, 58]]
    kids.append(obj("Wave2", active=False, children=[
        kit.robot("Guard%d" % i, p + "Wave2/Guard%d" % i, pos, health=90) for i, pos in enumerate(spots, 1)]))
    kids.append(obj("Key", position=[0, 0.8, 40], active=False, components=[
        comp("BoxCollider", isTrigger=True, size=[1.5, 1.6, 1.5]), comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("Key"), comp("MiniMapMarker", color="Yellow"), comp("rotate")], children=[
        shape("Bow", "Cylinder", [0, 0.55, 0], [0.8, 0.14, 0.8], color="#f1c40f", rotation=[90, 0, 0]),
        shape("Blade", "Cube", [0, -0.05, 0], [0.18, 1.0, 0.08], color="#f1c40f"),
        shape("Bit", "Cube", [0.14, -0.4, 0], [0.22, 0.12, 0.08], color="#f1c40f"),
        shape("Halo", "Cylinder", [0, -0.76, 0], [2.2, 0.02, 2.2], color="#f7dc6f", material="materials/glow.json"),
        obj("Glow", position=[0, 0.6, 0], components=[comp("Light", type="Point", color="#f7dc6f", intensity=2.5,
                                                           range=8)])]))
    kids.append(obj("Gate", position=[0, 0, 65], children=[
        shape("Bars", "Cube", [0, 2.5, 0], [12, 5, 0.4], color="#2c3e50"),
        marker("RedCircle", [0, 0, -2], "Red")],
        components=[comp("BoxCollider", isTrigger=True, center=[0, 1, -2], size=[10, 2, 3]),
                    comp("Rigidbody", isKinematic=True, useGravity=False), comp("Door")]))
    kids.append(obj("Objective", components=[comp("KillAndGetKey", key=p + "Key"),
                                             comp("EnemyWaves", waves=[p + "Wave1", p + "Wave2"])]))
    kids.append(obj("Friend", tag="CompanionAI", position=[FRIEND_CELL_X, 0, -12.5], children=[
        citizen("Body", [0, 0, 0], "#f39c12")]))
    kids.append(obj("CompanionWatch", components=[comp("CampanianManager")]))
    kids.append(obj("Hint", position=[FRIEND_CELL_X, 0, CELL_FRONT + 2], components=[
        comp("BoxCollider", isTrigger=True, center=[0, 1, 0], size=[5, 2, 3]),
        comp("Rigidbody", isKinematic=True, useGravity=False), comp("ShowingMessage")]))
    kids.append(obj("Environment", components=[comp("EnviornmnetLoader", environment="templates/environment/Prison.json")]))
    return kids


def level10(kit):
    """The tower at night: the rivals' last stand round a burning high-rise downtown."""
    p = "/Levels/Level10/"
    kids = [fire_group([0, 0, 59.8], [12, 8, 2.5], big=2.0, light_range=34), look(10, fog_end=200), ground("#2f3236", 340),
            street("Boulevard", [0, 0, 40], 260, width=14), street("Cross", [0, 0, 30], 120, along="x", width=12)]
    kids += avenue("Tower", ["glass", "concrete", "teal", "glass"], -60, 90, x_side=18, step=22,
                   heights=(24, 30, 18, 36, 22, 28))
    kids.append(building("BurningTower", [0, 0, 68], [14, 40, 14], "glass"))
    kids += street_props("", -60, 80, lit=True, cars=("#7d3c98", "#17a589", "#cb4335"), clear_of=60)
    kids += [building("FarTower%d" % i, [(-1) ** i * 24, 0, 110 + (i // 2) * 24], [12, 26, 20], "glass") for i in range(4)]
    # Four squads down the boulevard: they come on one after another.
    spots = [[x, 0, z] for z in (15, 55, 100, 145) for x in (-9, -3, 3, 9)]
    kids += [kit.robot("Robot%d" % i, p + "Robot%d" % i, pos, health=120) for i, pos in enumerate(spots, 1)]
    kids.append(marker("TowerMark", [0, 0, 54], "Red"))
    return kids


BUILDERS = {1: level1, 2: level2, 3: level3, 4: level4, 5: level5, 6: level6, 7: level7, 8: level8, 9: level9,
            10: level10}

# Where the player starts in each level, local to its district, and which way it faces.
SPAWNS = {1: ([0, 0.05, 0], 0), 2: ([0, 0.05, -40], 0), 3: ([0, 0.05, -40], 0), 4: ([0, 0.05, -40], 0),
          5: ([0, 0.05, 20], 180), 6: ([0, 0.05, -45], 0), 7: ([CELL_X + 1.2, 0.05, -10.0], 0), 8: ([0, 0.05, -8], 0),
          9: ([0, 0.05, -30], 0), 10: ([0, 0.05, -45], 0)}


# How hard each level's robots hit back: points a shot and seconds between shots, per gun.
DIFFICULTY = {1: (2, 0.6), 2: (1, 1.1), 3: (1, 1.1), 4: (1, 1.2), 5: (1, 1.2), 6: (1, 1.6), 7: (1, 2.0),
              8: (1, 2.0), 9: (1, 1.2), 10: (1, 1.8)}


class _LevelRobots:
    """The caller's robots, armed as the level's difficulty says unless a robot asks otherwise."""

    def __init__(self, kit, n):
        self.kit, self.power, self.rate = kit, DIFFICULTY[n][0], DIFFICULTY[n][1]

    def robot(self, *args, **fields):
        fields.setdefault("gun_power", self.power)
        fields.setdefault("gun_rate", self.rate)
        return self.kit.robot(*args, **fields)


# The two sets each level's LevelHandler chooses from. The shooting set is the player's robot
# and the camera that carries its weapons. Level 7 opens as a fighting level: the prisoner's set
# (the stand-in in his cell and the cell's camera) is on, the robot stays off until the take-over
# hands it back.
SHOOTING_SET = ["/Player", "/PlayerCamera"]
FIGHTING_SETS = {7: ["/Levels/Level7/FakePrisoner", "/Levels/Level7/FakePrisonerCam"]}


def level_handler(n):
    fighting = FIGHTING_SETS.get(n, [])
    return comp("LevelHandler", shootingData=SHOOTING_SET, fightingData=fighting,
                isShootingLevel=not fighting, isFightingLevel=bool(fighting))


def levels(kit):
    kids = []
    for n in range(1, 11):
        kids.append(obj("Level%d" % n, position=CENTRES[n] if n > 1 else None, active=False,
                        children=BUILDERS[n](_LevelRobots(kit, n)), components=[level_handler(n)]))
    return obj("Levels", children=kids)


def spawn_points():
    return obj("spawnPoints", children=[
        obj("Spawn%d" % n, position=add(CENTRES[n], SPAWNS[n][0]), rotation=[0, SPAWNS[n][1], 0]) for n in range(1, 11)])
