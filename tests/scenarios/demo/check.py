"""What tests/scenarios/demo/script.txt must leave behind in the demo scene."""


def counter(dump, path):
    for o in dump["objects"]:
        if o["path"] == path:
            for c in o["components"]:
                if c["type"] == "DemoCounter":
                    return c["fields"]
    raise AssertionError(f"no DemoCounter at {path}")


def near(a, b, tol=1e-4):
    return abs(a - b) <= tol


def check(final, mid, expect):
    expect(final["scene"] == {"index": 6, "name": "Demo"}, f"the demo scene is loaded: {final['scene']}")
    expect(final["frame"] == 31, f"10 + 10 + 8 + 3 frames ran: {final['frame']}")
    expect(near(final["unscaledTime"], 10 / 60 + 0.5 + 8 * 0.0166667 + 3 * 0.0166667, 1e-4),
           f"the clock follows the deltas: {final['unscaledTime']}")
    expect(mid["frame"] == 28, f"dump mid.json ran after 28 frames: {mid['frame']}")

    main = counter(final, "/Counter")
    expect(main["count"] == 1 + 2 + 5, f"one call, two taps and add 5: {main['count']}")
    expect(main["clicks"] == 2, f"two taps: {main['clicks']}")
    expect(main["label"] == "done", f"setLabel reached it: {main['label']!r}")
    expect(main["step"] == 10, f"set reached it: {main['step']}")
    expect(main["display"] == "/Canvas/Display", f"references dump as paths: {main['display']}")
    expect(main["partner"] == {"object": "/Canvas/Display", "type": "DemoCounter"}, f"partner: {main['partner']}")
    expect(main["spawnTemplate"] == "templates/Spark.json", f"asset path: {main['spawnTemplate']}")
    expect(main["spawned"] == ["/Spark(Clone)", "/Spark(Clone)"], f"two copies: {main['spawned']}")
    expect(main["spaceFrames"] == 6 and main["fireFrames"] == 6, f"held six frames: {main['spaceFrames']}, {main['fireFrames']}")
    expect(main["horizontal"] == 0.75 and main["pointer"] == [320, 240], f"axis and pointer: {main['horizontal']}, {main['pointer']}")
    expect(main["updates"] == 31, f"updated every frame: {main['updates']}")

    display = counter(final, "/Canvas/Display")
    expect(display["count"] == 3, f"the partner heard three increments but not add: {display['count']}")
    expect(display["mode"] == "Down", f"enum by name: {display['mode']}")
    expect(display["label"] == "display", "call goes to the first active counter only")

    hold = counter(final, "/Canvas/HoldButton")
    expect(hold["heldFrames"] == 10, f"held for ten 50 ms frames: {hold['heldFrames']}")
    expect(hold["held"] is False and hold["clicks"] == 0, "pressed and released, never tapped")
    expect(counter(mid, "/Canvas/HoldButton")["step"] == 1, "the step changed only after the mid dump")

    hidden = [o for o in final["objects"] if o["path"] == "/Canvas/Hidden"]
    expect(len(hidden) == 1, "inactive objects are in the dump")
    if hidden:
        expect(hidden[0]["activeSelf"] is False and hidden[0]["activeInHierarchy"] is False, "Hidden is inactive")
        expect(counter(final, "/Canvas/Hidden")["updates"] == 0 and counter(final, "/Canvas/Hidden")["step"] == 1,
               "set and updates pass over inactive objects")

    sparks = [o for o in final["objects"] if o["path"] == "/Spark(Clone)"]
    glows = [o for o in final["objects"] if o["path"] == "/Spark(Clone)/Glow"]
    expect(len(sparks) == 2 and len(glows) == 2, f"two sparks with their glow: {len(sparks)}, {len(glows)}")
    for s in sparks:
        f = s["components"][0]["fields"]
        expect(f["partner"] == {"object": "/Spark(Clone)/Glow", "type": "DemoCounter"}, "each copy points into itself")
        expect(f["step"] == 10 and f["updates"] == 3, f"copies run and take set: {f['step']}, {f['updates']}")
    expect([s["position"] for s in sparks] == [[1, 1, 2], [1, 2, 2]], f"placed above the counter: {[s['position'] for s in sparks]}")
    expect(sparks and sparks[0]["localScale"] == [0.5, 0.5, 0.5], "the template's scale")

    expect(final["settings"] == {}, f"nothing saved: {final['settings']}")
    errors = [l["text"] for l in final["log"] if l["level"] == "error"]
    expect(not errors, f"no error lines: {errors}")
    expect(isinstance(final["statics"], dict), "statics is an object of the game's named state")
