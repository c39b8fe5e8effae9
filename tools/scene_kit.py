"""Building blocks for generated scene files: objects, components and the city's props.

Positions are in metres, y up, z forward; rotations are Euler angles in degrees. The primitive
meshes are a unit cube and sphere, and a cylinder (and capsule) 1 across and 2 tall, so a
cylinder's y scale is half its height.
"""


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, tag=None, active=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if position is not None:
        t["position"] = position
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def shape(name, mesh, position, size, color=None, material=None, rotation=None, solid=False, tag=None,
          children=None):
    """A visible primitive; `solid` gives it a box collider of its own size."""
    renderer = {"mesh": mesh}
    if color:
        renderer["color"] = color
    if material:
        renderer["material"] = material
    comps = [comp("MeshRenderer", **renderer)]
    if solid:
        comps.append(comp("BoxCollider"))
    return obj(name, position=position, rotation=rotation, scale=size, tag=tag, components=comps, children=children)


def box(name, position, size, color, rotation=None, material=None, tag=None, physic=None, children=None):
    """A visible, solid box: a scaled cube with a collider of the same size."""
    collider = {"size": [1, 1, 1]}
    if physic:
        collider["material"] = physic
    renderer = {"mesh": "Cube", "color": color}
    if material:
        renderer["material"] = material
    return obj(name, position=position, rotation=rotation, scale=size, tag=tag, children=children,
               components=[comp("MeshRenderer", **renderer), comp("BoxCollider", **collider)])


def add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


# ---------------------------------------------------------------- facades and their materials

# Facade styles: wall, glass and lit-window colours, windows across and storeys, roof colour.
FACADES = {
    "brick": ("#9c4a32", "#243447", "#ffd98a", "#4a2a22"),
    "sand": ("#c9a56b", "#2c3e50", "#ffe4a0", "#6e5a3c"),
    "concrete": ("#9aa0a6", "#22303c", "#f7e3a1", "#50555a"),
    "glass": ("#5d7c99", "#9cc3e6", "#fff2c0", "#2f3e4c"),
    "white": ("#e3e0d8", "#34495e", "#ffe7a8", "#8a8577"),
    "teal": ("#3f7f7a", "#1d2b36", "#ffe08a", "#23423f"),
    "rust": ("#7a4b33", "#1f2a33", "#ffb86b", "#3b2619"),
    "cream": ("#e8d5b0", "#2e4053", "#ffe9b3", "#9a7d5a"),
}


def facade_assets():
    """Texture and material files of every facade style, by relative path."""
    files = {}
    for style, (wall, glass, lit, _roof) in FACADES.items():
        for storeys in (2, 3, 4, 6, 8):
            name = "%s%d" % (style, storeys)
            files["textures/facade_%s.json" % name] = {
                "type": "texture", "recipe": "facade", "width": 128, "height": 32 * storeys, "columns": 4,
                "rows": storeys, "colors": [wall, glass, lit], "lit": 0.2, "door": True, "seed": storeys * 7 + len(style)}
            files["materials/facade_%s.json" % name] = {"type": "material", "shader": "lit", "color": "#ffffff",
                                                         "mainTexture": "textures/facade_%s.json" % name}
    return files


def building(name, position, size, style, rotation=None, tag=None):
    """A building: a facade box with windows on every side and a roof slab over it, solid."""
    storeys = min((2, 3, 4, 6, 8), key=lambda s: abs(s - size[1] / 3.2))
    roof = FACADES[style][3]
    w, h, d = size
    return obj(name, position=[position[0], 0, position[2]], rotation=rotation, tag=tag, children=[
        obj("Walls", position=[0, h / 2, 0], scale=[w, h, d], components=[
            comp("MeshRenderer", mesh="Cube", material="materials/facade_%s%d.json" % (style, storeys)),
            comp("BoxCollider")]),
        shape("Roof", "Cube", [0, h + 0.15, 0], [w + 0.4, 0.3, d + 0.4], color=roof),
        shape("RoofBox", "Cube", [w * 0.2, h + 0.8, -d * 0.15], [w * 0.25, 1.0, d * 0.2], color="#6b6f73"),
    ])


def house(name, position, size, wall, roof, rotation=None):
    """A small house with a pitched roof (two tilted slabs)."""
    w, h, d = size
    pitch = 28
    rw = (w / 2) / 0.883 + 0.3  # the slab spans half the width at the pitch, with eaves
    return obj(name, position=[position[0], 0, position[2]], rotation=rotation, children=[
        obj("Walls", position=[0, h / 2, 0], scale=[w, h, d], components=[
            comp("MeshRenderer", mesh="Cube", material=wall), comp("BoxCollider")]),
        shape("RoofL", "Cube", [-w / 4, h + w / 4 * 0.53, 0], [rw, 0.25, d + 0.6], color=roof, rotation=[0, 0, pitch]),
        shape("RoofR", "Cube", [w / 4, h + w / 4 * 0.53, 0], [rw, 0.25, d + 0.6], color=roof, rotation=[0, 0, -pitch]),
        shape("Chimney", "Cube", [w * 0.25, h + w * 0.3, d * 0.2], [0.6, 1.6, 0.6], color="#5b3a29"),
    ])


# ---------------------------------------------------------------- streets and props

def street(name, position, length, width=10, along="z", markings=True):
    """Asphalt with raised sidewalks on both sides and dashed centre markings."""
    x, y, z = position
    if along == "z":
        road = [width, 0.04, length]
        walk = lambda s: [x + s * (width / 2 + 1.5), 0.05, z]
        walk_size = [3, 0.1, length]
        dash = lambda i: [x, 0.05, z - length / 2 + 2 + i * 6]
        dash_size = [0.25, 0.02, 3]
    else:
        road = [length, 0.04, width]
        walk = lambda s: [x, 0.05, z + s * (width / 2 + 1.5)]
        walk_size = [length, 0.1, 3]
        dash = lambda i: [x - length / 2 + 2 + i * 6, 0.05, z]
        dash_size = [3, 0.02, 0.25]
    kids = [shape("Asphalt", "Cube", [x, 0.02, z], road, color="#2b2d31"),
            shape("WalkL", "Cube", walk(-1), walk_size, color="#8e9196"),
            shape("WalkR", "Cube", walk(1), walk_size, color="#8e9196")]
    if markings:
        for i in range(int(length // 6)):
            kids.append(shape("Dash%d" % i, "Cube", dash(i), dash_size, color="#e8e2c8"))
    # Painted on the ground, which carries everyone: a kerb to climb would only trip the walkers.
    return obj(name, children=kids)


def lamp_post(name, position, lit=False):
    kids = [shape("Pole", "Cylinder", [0, 2.5, 0], [0.18, 2.5, 0.18], color="#2c3338"),
            shape("Arm", "Cube", [0.6, 4.9, 0], [1.3, 0.12, 0.12], color="#2c3338"),
            shape("Lamp", "Sphere", [1.2, 4.75, 0], [0.45, 0.3, 0.45], color="#fff3c4",
                  material="materials/glow.json")]
    if lit:
        kids.append(obj("Light", position=[1.2, 4.5, 0], components=[
            comp("Light", type="Point", color="#ffd79a", intensity=1.4, range=12)]))
    return obj(name, position=position, children=kids,
               components=[comp("BoxCollider", center=[0, 2.5, 0], size=[0.3, 5, 0.3])])


def tree(name, position, height=5.0, crown="#3e7d3a"):
    return obj(name, position=position, children=[
        shape("Trunk", "Cylinder", [0, height * 0.3, 0], [0.35, height * 0.3, 0.35], color="#5b4030"),
        shape("Crown", "Sphere", [0, height * 0.7, 0], [2.6, 2.4, 2.6], color=crown),
        shape("Crown2", "Sphere", [0.5, height * 0.85, 0.3], [1.8, 1.6, 1.8], color=crown),
    ], components=[comp("BoxCollider", center=[0, height * 0.3, 0], size=[0.5, height * 0.6, 0.5])])


def parked_car(name, position, color, rotation=None):
    kids = [shape("Body", "Cube", [0, 0.65, 0], [1.8, 0.7, 4.2], color=color),
            shape("Cabin", "Cube", [0, 1.25, -0.2], [1.6, 0.55, 2.2], color="#1c2833"),
            shape("Lights", "Cube", [0, 0.7, 2.1], [1.4, 0.18, 0.05], color="#fff7d6", material="materials/glow.json")]
    for i, (wx, wz) in enumerate(((-0.85, 1.3), (0.85, 1.3), (-0.85, -1.3), (0.85, -1.3))):
        kids.append(shape("Wheel%d" % i, "Cylinder", [wx, 0.35, wz], [0.7, 0.12, 0.7], color="#111111",
                          rotation=[0, 0, 90]))
    return obj(name, position=position, rotation=rotation, children=kids,
               components=[comp("BoxCollider", center=[0, 0.8, 0], size=[1.9, 1.6, 4.3])])


def fence(name, position, length, along="x", color="#d5d8dc"):
    """Posts and two rails; solid."""
    kids = []
    n = max(2, int(length // 2) + 1)
    for i in range(n):
        off = -length / 2 + i * (length / (n - 1))
        p = [off, 0.6, 0] if along == "x" else [0, 0.6, off]
        kids.append(shape("Post%d" % i, "Cube", p, [0.12, 1.2, 0.12], color=color))
    rail = [length, 0.08, 0.06] if along == "x" else [0.06, 0.08, length]
    kids += [shape("Rail1", "Cube", [0, 0.45, 0], rail, color=color),
             shape("Rail2", "Cube", [0, 0.95, 0], rail, color=color)]
    size = [length, 1.2, 0.2] if along == "x" else [0.2, 1.2, length]
    return obj(name, position=position, children=kids, components=[comp("BoxCollider", center=[0, 0.6, 0], size=size)])


def barrier(name, position, rotation=None):
    return obj(name, position=position, rotation=rotation, children=[
        shape("Block", "Cube", [0, 0.45, 0], [2.2, 0.9, 0.6], color="#c0c4c8"),
        shape("Stripe", "Cube", [0, 0.7, 0.31], [2.0, 0.15, 0.02], color="#d35400"),
    ], components=[comp("BoxCollider", center=[0, 0.45, 0], size=[2.2, 0.9, 0.6])])


def crate(name, position, size=1.2, color="#8d6e4a", loose=True):
    comps = [comp("MeshRenderer", mesh="Cube", color=color), comp("BoxCollider")]
    if loose:
        comps.append(comp("Rigidbody", mass=20))
    return obj(name, position=position, scale=[size, size, size], components=comps,
               tag="CanBeRigidbody" if loose else None)


def citizen(name, position, shirt, rotation=None):
    """A bystander: legs, a body and a head; not an enemy and not solid."""
    return obj(name, position=position, rotation=rotation, children=[
        shape("Legs", "Cube", [0, 0.45, 0], [0.4, 0.9, 0.25], color="#2e3b4e"),
        shape("Body", "Cube", [0, 1.2, 0], [0.5, 0.65, 0.3], color=shirt),
        shape("Head", "Sphere", [0, 1.72, 0], [0.32, 0.34, 0.32], color="#e0ac69"),
    ])


def smoke(name, position, rate=12, size=4.0, color="#3b3b3b"):
    return obj(name, position=position, rotation=[-90, 0, 0], components=[
        comp("ParticleSystem", emissionRate=rate, startLifetime=5, startSpeed=2.2, spreadAngle=18, startSize=size,
             sizeStart=0.6, sizeEnd=1.8, colorStart=color + "aa", colorEnd=color + "00", gravityModifier=-0.05,
             maxParticles=120)])
