"""What tests/scenarios/prison_escape/script.txt must leave behind in the prison yard."""

from state_dump import component, fields, has, obj

GUARD_HERE = "Guard is here for checking. He has the key to unlock the door. Kill him and Get key to Escape."


def info(dump):
    return fields(dump, "/Canvas/InfoDialog/InfoText", "Text")["text"]


def check(final, mid, expect, dumps):
    expect(final["scene"]["name"] == "PrisonEscape", "the prison scene is loaded: %s" % final["scene"])

    takeover = dumps["takeover.json"]
    expect(not obj(takeover, "/FakePrisoner")["activeSelf"] and obj(takeover, "/Prisoner")["activeSelf"],
           "the player has the prisoner")
    expect(obj(takeover, "/PrisonerCam")["activeSelf"] and not obj(takeover, "/FakePrisonerCam")["activeSelf"],
           "the prisoner's camera took over")
    expect(component(takeover, "/Canvas", "Canvas")["enabled"], "the HUD is back")
    expect(component(takeover, "/MobileControls", "Canvas")["enabled"], "the touch controls are back")
    expect(not component(takeover, "/CellTrigger", "BoxCollider")["enabled"], "the cell fired once")
    expect(fields(takeover, "/MiniMap", "MiniMapController")["target"]["object"] == "/Prisoner", "the map follows the prisoner")
    expect(info(takeover) == GUARD_HERE, "the guard text: %r" % info(takeover))

    shown = dumps["key_shown.json"]
    expect(not has(shown, "/Guard"), "the guard is gone")
    expect(obj(shown, "/Key")["activeSelf"], "the key appeared")
    expect(info(shown) == "Now Find and Get the key.", "the key text: %r" % info(shown))
    expect(info(dumps["hint.json"]) == "First release yourself then Come back for you Friends.",
           "the hint outside the cell: %r" % info(dumps["hint.json"]))
    taken = dumps["key_taken.json"]
    expect(not has(taken, "/Key"), "the key was picked up")
    expect(fields(taken, "/RedCircle", "Door")["shouldOpen"] is True, "the door may open")
    expect(info(taken) == "Key Collected, Now go to Red Circle.", "the pick-up text: %r" % info(taken))

    expect(info(final) == "Congratulations ! You unlocked the door.", "the door text: %r" % info(final))
    expect(obj(final, "/Canvas/SuccessDialog")["activeSelf"], "the success dialog is open")
    expect(final["settings"].get("LockLevels") == 1, "the next level is open: %s" % final["settings"])
    expect(final["timeScale"] == 1, "success leaves play running")
    expect(not obj(final, "/Canvas/FailedDialog")["activeSelf"], "the friend lived: no failure")
    texts = [l["text"] for l in final["log"]]
    expect("dead" in texts, "the guard's death is in the log: %s" % texts)
    errors = [l["text"] for l in final["log"] if l["level"] == "error"]
    expect(not errors, "no error lines: %s" % errors)
