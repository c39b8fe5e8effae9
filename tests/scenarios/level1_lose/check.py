"""What tests/scenarios/level1_lose/script.txt must leave behind: a player killed by the robot."""

from state_dump import fields, obj, texts


def check(final, mid, expect):
    expect(mid is not None, "the script dumps mid.json")
    expect("player dead" in texts(mid), "the player has died by the middle dump")
    expect(fields(mid, "/Player", "CharacterHealth")["health"] == 0, "the robot's shots took all the health")
    expect(fields(mid, "/Levels/Level1/EnemyRobot", "Robot_Destroy")["Robot_health"] == 100,
           "the player never fired")
    expect(not obj(mid, "/Canvas/FailedDialog")["activeSelf"], "the failure dialog waits 5 s after the death")
    expect(mid["timeScale"] == 1, f"game time still runs while the player lies dead: {mid['timeScale']}")
    expect(fields(mid, "/Canvas/HealthValue", "Text")["text"] == "0", "the HUD's health reads 0")

    expect(obj(final, "/Canvas/FailedDialog")["activeSelf"], "the failure dialog is open")
    expect(not obj(final, "/Canvas/SuccessDialog")["activeSelf"], "the mission was not won")
    expect(texts(final).count("player dead") == 1, "the player died once")
    expect("donee" not in texts(final), "it was the death, not the countdown")
    expect(final["timeScale"] == 0, f"the failure dialog stops game time: {final['timeScale']}")
    expect(final["statics"]["GameConstants"]["isGameOver"] is True, "the mission is over")
    expect("LockLevels" not in final["settings"], f"nothing was unlocked: {final['settings']}")
    expect("Score" not in final["settings"], f"no reward: {final['settings']}")
