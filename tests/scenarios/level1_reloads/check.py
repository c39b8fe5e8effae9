"""What tests/scenarios/level1_reloads/script.txt must leave behind."""


def check(final, mid, expect, dumps):
    reloads = [dumps[f"reload{i}.json"] for i in range(2, 7)]
    counts = [d["liveObjects"] for d in reloads]
    expect(len(set(counts)) == 1, f"the same live objects after every reload from the second on: {counts}")
    scenes = {d["scene"]["name"] for d in reloads}
    expect(scenes == {"GamePlay"}, f"each reload is back in the mission: {scenes}")
    expect(final["settings"].get("Score") == 6 * 400, f"six successes saved: {final['settings'].get('Score')}")
    errors = [line["text"] for line in final["log"] if line["level"] == "error"]
    expect(not errors, f"no error lines: {errors}")
