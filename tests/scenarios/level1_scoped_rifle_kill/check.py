"""Two scoped rifle shots destroy level 1's robot; the scope is still up at the end."""


def component(state, path, kind):
    for o in state["objects"]:
        if o["path"] == path:
            for c in o["components"]:
                if c["type"] == kind:
                    return o, c
    return None, None


def check(final, mid, expect):
    texts = [line["text"] for line in final["log"]]
    expect("Dead enemy robot " in texts, "the robot died")
    statics = final["statics"]["GameConstants"]
    expect(statics["enemyKillCount"] == 1, f"the kill is counted: {statics['enemyKillCount']}")
    level = [o for o in final["objects"] if o["path"] == "/Levels/Level1/FireGroup"]
    expect(level and level[0]["activeSelf"], "the kill opened level 1's fire")
    rifle, c = component(final, "/PlayerCamera/Weapons/SniperRifle", "SnaiperRifle")
    expect(rifle is not None and rifle["activeSelf"], "the rifle is the weapon in hand")
    fields = c["fields"] if c else {}
    expect(fields.get("aim") is True, "the scope is up")
    expect(fields.get("curAmmo") == 10, f"two shots fired: {fields.get('curAmmo')} left")
    _, overlay = component(final, "/PlayerCamera/Weapons/SniperRifle", "SnaiperRifle_AimControl")
    expect(overlay is not None and overlay["enabled"], "the scope picture is drawn")
    _, cam = component(final, "/PlayerCamera/Lens", "Camera")
    expect(cam is not None and cam["fields"]["fieldOfView"] == 30, "the camera is zoomed to 30 degrees")
    robots = [o for o in final["objects"] if o["path"] == "/Levels/Level1/EnemyRobot"]
    expect(not robots, "the robot is gone")
