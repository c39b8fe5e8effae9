"""Missions 1 to 3 won in a row through the menus."""


def check(final, mid, expect):
    expect(final["settings"].get("LockLevels") == 3, "three missions won: %r" % final["settings"])
    expect(final["settings"].get("Score") == 2000, "400 + 600 + 1000 points: %r" % final["settings"])
    expect(final["settings"].get("Story") == 1, "the story was seen once")
    won = [line["text"] for line in final["log"] if line["text"].startswith("autoplay: won")]
    expect([w.split(" in ")[0] for w in won] == ["autoplay: won (level 1", "autoplay: won (level 2",
                                                  "autoplay: won (level 3"], "won in order: %r" % won)
    expect(final["scene"]["index"] == 2, "the run ends in the level selection: %r" % final["scene"])
