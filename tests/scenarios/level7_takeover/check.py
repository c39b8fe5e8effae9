"""What the prison's take-over must leave behind in the real mission (level 7)."""

from state_dump import component, has, obj

GUARD_HERE = "Guard is here for checking. He has the key to unlock the door. Kill him and Get key to Escape."
L7 = "/Levels/Level7/"


def active(dump, path):
    return has(dump, path) and obj(dump, path)["activeInHierarchy"]


def check(final, mid, expect, dumps):
    cell = dumps["cell.json"]
    expect(not active(cell, "/Player") and not active(cell, "/PlayerCamera"),
           "in the cell the robot and its camera wait switched off")
    expect(active(cell, L7 + "FakePrisoner") and active(cell, L7 + "FakePrisonerCam"),
           "in the cell the player watches the stand-in through the cell's camera")
    expect(not component(cell, "/Canvas", "Canvas")["enabled"], "no HUD in the cell")
    expect(not component(cell, "/Canvas/RobotControls", "Canvas")["enabled"], "no touch controls in the cell")
    expect(not component(cell, "/MiniMap", "Camera")["enabled"], "no map picture in the cell")
    expect(not active(cell, L7 + "Wave2"), "the yard's robots wait for the alarm")
    expect(active(cell, L7 + "Wave1/Warden"), "the warden is on his way")

    t = dumps["takeover.json"]
    expect(not active(t, L7 + "FakePrisoner") and not active(t, L7 + "FakePrisonerCam"), "the stand-in is gone")
    expect(active(t, "/Player") and active(t, "/PlayerCamera"), "the player has the robot and its camera")
    expect(component(t, "/Canvas", "Canvas")["enabled"], "the HUD is back")
    expect(component(t, "/Canvas/RobotControls", "Canvas")["enabled"], "the touch controls are back")
    expect(component(t, "/MiniMap", "Camera")["enabled"], "the map shows again")
    expect(not component(t, L7 + "CellTrigger", "BoxCollider")["enabled"], "the cell fired once")
    target = component(t, "/MiniMap", "MiniMapController")["fields"]["target"]
    expect(target and target.get("object") == "/Player", "the map follows the robot: %r" % target)
    text = component(t, "/Canvas/InfoDialog/InfoText", "Text")["fields"]["text"]
    expect(active(t, "/Canvas/InfoDialog") and text == GUARD_HERE, "the warden's text shows: %r" % text)
    # The robot starts where the level's spawn point is, inside the cell.
    player, spawn = obj(t, "/Player")["position"], obj(t, "/spawnPoints/Spawn7")["position"]
    expect(abs(player[0] - spawn[0]) < 1 and abs(player[2] - spawn[2]) < 1, "the robot stands in the cell: %r" % player)
    expect(not active(t, "/Canvas/SuccessDialog") and not active(t, "/Canvas/FailedDialog"), "the mission goes on")
