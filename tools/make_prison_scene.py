#!/usr/bin/env python3
"""Writes assets/scenes/PrisonEscape.json, a small prison yard for the escape objectives.

The player watches a prisoner in his cell until a guard walks in to check on him; then the
player takes the prisoner over, beats the guard, picks up the key he leaves and walks out
through the red circle at the gate. A friend in the next cell must stay alive, and a hint
waits outside the cell. The scene is also what tests/scenarios/prison_escape plays.

Run it after changing the yard: python3 tools/make_prison_scene.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_gameplay_scene import (box, button, centred, comp, dialog, label, obj, panel, rect,  # noqa: E402
                                 write)

HUD = "/Canvas"


def figure(name, position, shirt, tag=None, active=True, rotation=None, components=None, extra=None):
    """A blocky person, feet at the origin, facing +z."""
    parts = [
        obj("Legs", position=[0, 0.45, 0], scale=[0.5, 0.9, 0.3], components=[comp("MeshRenderer", mesh="Cube",
                                                                                     color="#2c3e50")]),
        obj("Body", position=[0, 1.25, 0], scale=[0.62, 0.75, 0.36], components=[comp("MeshRenderer", mesh="Cube",
                                                                                        color=shirt)]),
        obj("Head", position=[0, 1.82, 0], scale=[0.34, 0.36, 0.34], components=[comp("MeshRenderer", mesh="Sphere",
                                                                                        color="#f0c8a0")]),
    ] + (extra or [])
    return obj(name, tag=tag, active=active, position=position, rotation=rotation, children=parts,
               components=components)


def wall(name, position, size):
    return obj(name, position=position, scale=size, components=[
        comp("MeshRenderer", mesh="Cube", color="#7b7d7d"), comp("BoxCollider"), comp("NavMeshSurface", walkable=False)])


def cell(name, x):
    """Three walls and a barred front with an opening in the middle, 6 m square."""
    bars = [obj("Bar%d" % i, position=[x + bx, 1.5, 3], scale=[0.08, 1.5, 0.08], components=[
        comp("MeshRenderer", mesh="Cylinder", color="#424949")]) for i, bx in enumerate([-2.6, -2.1, -1.6, 1.6, 2.1, 2.6])]
    return obj(name, children=[
        wall("Back", [x, 1.5, -3], [6.4, 3, 0.4]),
        wall("Left", [x - 3, 1.5, 0], [0.4, 3, 6]),
        wall("Right", [x + 3, 1.5, 0], [0.4, 3, 6]),
        wall("FrontL", [x - 2.1, 1.5, 3], [1.8, 3, 0.2]),
        wall("FrontR", [x + 2.1, 1.5, 3], [1.8, 3, 0.2]),
        obj("Cot", position=[x + 2, 0.25, -1.8], scale=[1.2, 0.5, 2.2], components=[
            comp("MeshRenderer", mesh="Cube", color="#6e2c00")]),
    ] + bars)


def prisoner_animator():
    """The stand-in prisoner sits on his cot until "up" gets him on his feet."""
    stand = "animations/prison/GetUp.json"
    write(stand, {"type": "animationClip", "name": "GetUp", "length": 0.8, "loop": False, "tracks": [
        {"path": "Body", "position": [{"time": 0, "value": [0, 0.85, 0]}, {"time": 0.8, "value": [0, 1.25, 0]}]},
        {"path": "Head", "position": [{"time": 0, "value": [0, 1.42, 0]}, {"time": 0.8, "value": [0, 1.82, 0]}]},
        {"path": "Legs", "scale": [{"time": 0, "value": [0.5, 0.1, 0.3]}, {"time": 0.8, "value": [0.5, 0.9, 0.3]}]}]})
    sit = "animations/prison/Sit.json"
    write(sit, {"type": "animationClip", "name": "Sit", "length": 0.1, "loop": False, "tracks": [
        {"path": "Body", "position": [{"time": 0, "value": [0, 0.85, 0]}]},
        {"path": "Head", "position": [{"time": 0, "value": [0, 1.42, 0]}]},
        {"path": "Legs", "scale": [{"time": 0, "value": [0.5, 0.1, 0.3]}]}]})
    return comp("Animator", applyRootMotion=False, defaultState="Sit",
                parameters=[{"name": "up", "type": "trigger", "default": 0}],
                states=[{"name": "Sit", "motion": "clip", "clip": sit}, {"name": "GetUp", "motion": "clip", "clip": stand}],
                transitions=[{"from": "Sit", "to": "GetUp", "exitTime": -1,
                              "conditions": [{"parameter": "up", "mode": "trigger", "threshold": 0}]}])


def hud():
    ok = ("OkButton", "OK", (HUD, "UIScript", "BtnOk"))
    main_menu = ("MainMenuButton", "Main Menu", (HUD, "UIScript", "Btn_MainMenu"))
    ui = comp("UIScript", btn_pause="/Canvas/PauseButton", dia_pause="/Canvas/PauseDialog",
              dia_success="/Canvas/SuccessDialog", dia_failed="/Canvas/FailedDialog", fadePanel="/Canvas/FadePanel",
              infoDia="/Canvas/InfoDialog", infoText="/Canvas/InfoDialog/InfoText", TimeText="/Canvas/TimeText")
    return obj("Canvas", tag="Canvas", children=[
        label("TimeText", rect((0.5, 1), (0.5, 1), (0, -40), (300, 50)), "", 34),
        button("PauseButton", rect((1, 1), (1, 1), (-60, -50), (90, 70)), "II", "#34495ecc",
               click=(HUD, "UIScript", "Btn_Paused")),
        obj("MiniMapView", components=[rect((1, 1), (1, 1), (-150, -210), (250, 180)),
                                       comp("MiniMapView", blipSize=10)]),
        dialog("InfoDialog", "PRISON", "InfoText", [ok], active=False),
        dialog("PauseDialog", "PAUSED", None, [("ResumeButton", "Resume", (HUD, "UIScript", "Btn_Resume")), main_menu]),
        dialog("SuccessDialog", "ESCAPED!", None, [main_menu]),
        dialog("FailedDialog", "MISSION FAILED", None,
               [("RestartButton", "Restart", (HUD, "UIScript", "Btn_Restart")), main_menu]),
        panel("FadePanel", rect((0, 0), (1, 1)), "#000000b0", active=False),
    ], components=[comp("Canvas", scaleMode="ScaleWithScreenSize", referenceResolution=[1280, 720],
                        matchWidthOrHeight=0.5), ui])


def mobile_controls():
    """The prisoner's touch controls: a stick and a punch button."""
    return obj("MobileControls", tag="PlayerUI", children=[
        obj("Joystick", components=[rect((0, 0), (0, 0), (170, 170), (260, 260)), comp("Image", color="#ffffff30"),
                                    comp("Joystick", handle="/MobileControls/Joystick/Handle", radius=100)],
            children=[obj("Handle", components=[centred((0, 0), (110, 110)), comp("Image", color="#ffffff80",
                                                                                   raycastTarget=False)])]),
        button("PunchButton", rect((1, 0), (1, 0), (-150, 150), (170, 170)), "PUNCH", "#c0392bcc",
               click=("/Prisoner", "ThirdPersonController", "attack")),
    ], components=[comp("Canvas", scaleMode="ScaleWithScreenSize", referenceResolution=[1280, 720],
                        matchWidthOrHeight=0.5, sortingOrder=1)])


def scene():
    guard_hat = [obj("Cap", position=[0, 2.03, 0.04], scale=[0.4, 0.1, 0.46], components=[
        comp("MeshRenderer", mesh="Cube", color="#1b2631")])]
    key_model = [
        obj("Bow", position=[0, 1.1, 0], rotation=[90, 0, 0], scale=[0.5, 0.06, 0.5], components=[
            comp("MeshRenderer", mesh="Cylinder", color="#f1c40f")]),
        obj("Shaft", position=[0, 0.65, 0], scale=[0.1, 0.7, 0.1], components=[
            comp("MeshRenderer", mesh="Cube", color="#f1c40f")]),
        obj("Glow", position=[0, 1.5, 0], components=[comp("Light", type="Point", color="#f7dc6f", intensity=2,
                                                           range=5)]),
    ]
    objects = [
        obj("Environment", components=[comp("RenderSettings", fog=True, fogColor="#9aa5ad", fogMode="Linear",
                                            fogStartDistance=30, fogEndDistance=120, skyColor="#5b6d80",
                                            horizonColor="#a9b4bd", ambientLight="#5d6168")]),
        obj("Sun", rotation=[55, -40, 0], components=[comp("Light", type="Directional", color="#ffeacc",
                                                              intensity=1.0)]),
        obj("NavBake", components=[comp("NavMeshBakeSettings", agentRadius=0.4)]),
        obj("Ground", position=[0, -0.5, 4], scale=[60, 1, 60], components=[
            comp("MeshRenderer", mesh="Cube", color="#566573"), comp("BoxCollider"),
            comp("NavMeshSurface", walkable=True)]),
        cell("PrisonerCell", 0),
        cell("FriendCell", 8),
        wall("YardWallL", [-4.2, 1.5, 9.5], [0.4, 3, 13]),
        wall("YardWallR", [4.2, 1.5, 9.5], [0.4, 3, 13]),
        box("GateL", [-2.6, 2, 16.2], [2.8, 4, 0.5], "#922b21"),
        box("GateR", [2.6, 2, 16.2], [2.8, 4, 0.5], "#922b21"),
        # The cell: a guard walking in hands the prisoner to the player.
        obj("CellTrigger", position=[0, 0, 0.2], components=[
            comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[5.4, 3, 4.8]),
            comp("ActivatePrisoner", fakePrisoner="/FakePrisoner", prisoner="/Prisoner",
                 fakePrisonerCam="/FakePrisonerCam", prisonerCam="/PrisonerCam", mobileCanvas="/MobileControls",
                 uiCanvas="/Canvas")]),
        # The stand-in carries the player's tag, so the guard comes to check on him.
        figure("FakePrisoner", [0, 0, -1], "#e67e22", tag="Player", components=[prisoner_animator()]),
        figure("Prisoner", [0, 0, -1], "#e67e22", tag="Player", active=False, components=[
            comp("CharacterController", radius=0.4, height=2.0, stepOffset=0.3),
            comp("ThirdPersonController", cameraTransform="/PrisonerCam", walkSpeed=4, attackDamage=25),
            comp("CharacterHealth")]),
        figure("Guard", [0, 0, 10], "#2e4053", tag="Enemy", rotation=[0, 180, 0], extra=guard_hat, components=[
            comp("CapsuleCollider", center=[0, 1, 0], radius=0.4, height=2.0),
            comp("Rigidbody", isKinematic=True, useGravity=False),
            comp("CharacterHealth", maxHealth=100, health=100),
            comp("NavMeshAgent", speed=2.5, radius=0.4),
            comp("AICharacter", role="Guard", attackKind="Melee", sightRange=14, attackRange=1.6, attackDamage=5,
                 attackInterval=1.5, removeDelay=1.5)]),
        figure("Friend", [8, 0, -1], "#27ae60", tag="CompanionAI"),
        obj("Objectives", components=[comp("KillAndGetKey", key="/Key"), comp("CampanianManager")]),
        obj("Key", active=False, position=[0, 0, 6.5], children=key_model, components=[
            comp("BoxCollider", isTrigger=True, center=[0, 1, 0], size=[1.6, 2, 1.6]), comp("Key")]),
        obj("HintZone", position=[0, 0, 4.2], components=[
            comp("BoxCollider", isTrigger=True, center=[0, 1, 0], size=[3, 2, 1.4]), comp("ShowingMessage")]),
        obj("RedCircle", position=[0, 0, 14], children=[
            obj("Disc", position=[0, 0.03, 0], scale=[3, 0.03, 3], components=[
                comp("MeshRenderer", mesh="Cylinder", color="#e74c3c")])], components=[
            comp("BoxCollider", isTrigger=True, center=[0, 1, 0], size=[3, 2, 2]), comp("Door")]),
        obj("FakePrisonerCam", tag="MainCamera", position=[4, 6.5, 7.5], rotation=[30, 205, 0], components=[
            comp("Camera", fieldOfView=60, nearClipPlane=0.1, farClipPlane=200, clearFlags="Skybox"),
            comp("AudioListener")]),
        obj("PrisonerCam", tag="MainCamera", active=False, position=[0, 1.6, -4], components=[
            comp("Camera", fieldOfView=60, nearClipPlane=0.1, farClipPlane=200, clearFlags="Skybox"),
            comp("AudioListener"),
            comp("ThirdPersonCamera", target="/Prisoner", distance=3.2, height=1.7, shoulder=0.6, startPitch=10)]),
        obj("MiniMap", tag="MiniMap", rotation=[90, 0, 0], components=[
            comp("Camera", orthographic=True, orthographicSize=20, nearClipPlane=1, farClipPlane=200, depth=10,
                 clearFlags="SolidColor", backgroundColor="#1b2631"),
            comp("MiniMapController", target="/FakePrisoner", radius=20, height=60)]),
        obj("SceneController", components=[comp("SceneController")]),
        hud(),
        mobile_controls(),
    ]
    return {"type": "scene", "name": "PrisonEscape", "objects": objects}


if __name__ == "__main__":
    write("scenes/PrisonEscape.json", scene())
    print("wrote assets/scenes/PrisonEscape.json")
