"""What tests/scenarios/shop/script.txt must leave behind: the tanker bought and taken into mission 2."""

from state_dump import obj


def check(final, mid, expect):
    expect(mid is not None, "the script dumps mid.json")
    expect(obj(mid, "/Canvas/CashDialog")["activeSelf"], "3200 is more than the 2000 saved: the cash dialog opens")
    expect(not any(obj(mid, f"/Stage/Car{k}")["activeSelf"] for k in range(4)), "no model shows behind it")
    expect(mid["settings"].get("Score") == 2000, f"the refused purchase spent nothing: {mid['settings']}")

    expect(final["scene"]["name"] == "GamePlay", f"Select goes straight to the mission: {final['scene']}")
    state = final["statics"]["GameConstants"]
    expect(state["currentRobot"] == 3, f"the tanker is vehicle 2, robot 3: {state}")
    expect(state["currentLevel"] == 2, f"mission 2 was chosen: {state}")
    settings = final["settings"]
    expect(settings.get("Score") == 500, f"2000 less the tanker's 1500: {settings}")
    expect(settings.get("Unlocked2") == 2, f"the tanker is kept as bought: {settings}")
    expect("Unlocked3" not in settings, f"the pumper was not bought: {settings}")
