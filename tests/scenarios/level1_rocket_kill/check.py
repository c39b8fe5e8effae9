"""One rocket from the launcher destroys level 1's robot: the kill is counted, the fire opens."""


def component(state, path, kind):
    for o in state["objects"]:
        if o["path"] == path:
            for c in o["components"]:
                if c["type"] == kind:
                    return o, c["fields"]
    return None, None


def check(final, mid, expect):
    texts = [line["text"] for line in final["log"]]
    expect(texts.count("rocket") == 1, f"one rocket launched: {texts.count('rocket')} 'rocket' lines")
    expect("Dead enemy robot " in texts, "the robot died")
    statics = final["statics"]["GameConstants"]
    expect(statics["enemyKillCount"] == 1, f"the kill is counted: {statics['enemyKillCount']}")
    level = [o for o in final["objects"] if o["path"] == "/Levels/Level1/FireGroup"]
    expect(level and level[0]["activeSelf"], "the kill opened level 1's fire")
    launcher, fields = component(final, "/PlayerCamera/Weapons/RocketLauncher", "RocketLauncher")
    expect(launcher is not None and launcher["activeSelf"], "the launcher is the weapon in hand")
    expect(fields is not None and fields["curAmmo"] == 11, f"eleven rockets left: {fields and fields['curAmmo']}")
    gun, _ = component(final, "/PlayerCamera/Weapons/Gun", "Gun")
    expect(gun is not None and not gun["activeSelf"], "the gun is put away")
    robots = [o for o in final["objects"] if o["path"] == "/Levels/Level1/EnemyRobot"]
    expect(not robots, "the robot is gone")
    expect(any(o["path"].startswith("/RobotRagdoll") for o in final["objects"]), "its wreck lies there")
