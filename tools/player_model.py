"""The player's firefighting robot, as parts of the RobotModel object (make_gameplay_scene.py).

Facing +z, feet at y = 0. The chosen skin (materials/robotSkin.json, whose texture the mission
controller swaps) dresses the body and arms; the helmet, the reflective stripes and the water
tanks on its back say "firefighter" whatever the skin. The hit reactions move the parts named
Torso and Head, and the walk swings LegL and LegR, so those four keep their names.
"""
from scene_kit import obj, shape

SKIN = "materials/robotSkin.json"


def parts():
    return [
        shape("LegL", "Cylinder", [-0.2, 0.42, 0], [0.24, 0.42, 0.24], color="#2c3e50"),
        shape("LegR", "Cylinder", [0.2, 0.42, 0], [0.24, 0.42, 0.24], color="#2c3e50"),
        shape("BootL", "Cube", [-0.2, 0.08, 0.06], [0.28, 0.16, 0.4], color="#17202a"),
        shape("BootR", "Cube", [0.2, 0.08, 0.06], [0.28, 0.16, 0.4], color="#17202a"),
        shape("Hips", "Cube", [0, 0.82, 0], [0.62, 0.18, 0.36], color="#34495e"),
        obj("Torso", position=[0, 1.3, 0], children=[
            shape("Chest", "Cube", [0, 0, 0], [0.74, 0.82, 0.46], material=SKIN),
            shape("Stripe", "Cube", [0, -0.18, 0], [0.76, 0.07, 0.48], color="#f7dc6f"),
            shape("Stripe2", "Cube", [0, 0.12, 0], [0.76, 0.07, 0.48], color="#f7dc6f"),
            shape("TankL", "Cylinder", [-0.15, 0.05, -0.34], [0.22, 0.31, 0.22], color="#d5dbdb"),
            shape("TankR", "Cylinder", [0.15, 0.05, -0.34], [0.22, 0.31, 0.22], color="#d5dbdb"),
            shape("Valve", "Cube", [0, 0.38, -0.34], [0.34, 0.06, 0.08], color="#7f8c8d"),
            shape("ArmL", "Cube", [-0.5, -0.08, 0.04], [0.18, 0.66, 0.2], material=SKIN, rotation=[-12, 0, 4]),
            shape("ArmR", "Cube", [0.5, -0.06, 0.1], [0.18, 0.66, 0.2], material=SKIN, rotation=[-30, 0, -4]),
            shape("Nozzle", "Cylinder", [0.52, -0.36, 0.32], [0.1, 0.15, 0.1], color="#b7950b", rotation=[70, 0, 0]),
        ]),
        obj("Head", position=[0, 1.98, 0], children=[
            shape("Face", "Sphere", [0, 0, 0], [0.42, 0.4, 0.42], color="#566573"),
            shape("Visor", "Cube", [0, 0.0, 0.19], [0.3, 0.09, 0.06], color="#5dade2",
                  material="materials/visor.json"),
            shape("Helmet", "Sphere", [0, 0.1, -0.02], [0.5, 0.32, 0.54], color="#f4d03f"),
            shape("Brim", "Cylinder", [0, 0.06, -0.04], [0.62, 0.015, 0.7], color="#d4ac0d"),
            shape("Crest", "Cube", [0, 0.24, -0.02], [0.06, 0.1, 0.46], color="#b7950b"),
        ]),
    ]


def assets():
    return {"materials/visor.json": {"type": "material", "shader": "unlit", "color": "#85c1e9"}}
