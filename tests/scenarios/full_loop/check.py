"""What tests/scenarios/full_loop/script.txt must leave behind: one mission won through the menus."""

from state_dump import fields

LIST = "/Canvas/LevelList/Content/"


def check(final, mid, expect):
    expect(mid is not None, "the script dumps mid.json")
    expect(mid["scene"]["index"] == 4, f"the first Select goes through the story: {mid['scene']}")
    expect(mid["settings"].get("Story") == 1, "the story is marked as seen")
    expect(mid["statics"]["GameConstants"]["currentRobot"] == 1, "the free vehicle (index 0) is robot 1")

    expect(final["scene"]["index"] == 2, f"the run ends in the level selection: {final['scene']}")
    expect(fields(final, LIST + "Level1", "Button")["interactable"] is True, "mission 1 is open")
    expect(fields(final, LIST + "Level2", "Button")["interactable"] is True, "winning mission 1 opened mission 2")
    for n in range(3, 11):
        expect(fields(final, LIST + f"Level{n}", "Button")["interactable"] is False, f"mission {n} stays locked")
    expect(fields(final, LIST + "Level2/Lock", "Image")["sprite"] == "sprites/empty.json",
           "mission 2's lock picture is gone")
    expect(fields(final, LIST + "Level3/Lock", "Image")["sprite"] == "sprites/lock.json", "mission 3 shows its lock")
    settings = final["settings"]
    expect(settings.get("Story") == 1, f"Story: {settings}")
    expect(settings.get("LockLevels") == 1, f"LockLevels: {settings}")
    expect(settings.get("Score") == 400, f"Score: {settings}")
    texts = [line["text"] for line in final["log"]]
    expect("firestop" in texts, "the fire of mission 1 went out")
