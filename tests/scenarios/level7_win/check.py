"""Level 7 is won through the prison's chain, not by the fire: the key taken, the gate's door
open and entered, the friend alive."""

from state_dump import fields, has, obj

L7 = "/Levels/Level7/"


def check(final, mid, expect):
    expect(not has(final, L7 + "Key"), "the key was picked up")
    expect(fields(final, L7 + "Gate", "Door")["shouldOpen"] is True, "the key opened the gate's door")
    text = fields(final, "/Canvas/InfoDialog/InfoText", "Text")["text"]
    expect(text == "Congratulations ! You unlocked the door.", "the door's text was the last shown: %r" % text)
    expect(obj(final, L7 + "Friend")["activeInHierarchy"], "the friend lived")
    expect(not obj(final, "/Canvas/FailedDialog")["activeSelf"], "no failure")
    expect(not has(final, L7 + "Wave1/Warden"), "the warden fell")
    left = [o["path"] for o in final["objects"] if o["path"].startswith(L7 + "Wave2/") and o["tag"] == "Enemy"]
    expect(not left, "the yard's robots fell: %s" % left)
