"""What tests/scenarios/ad_exits/script.txt must leave behind."""
from state_dump import fields, obj, texts


def ads(dump):
    """What the simulated networks showed, with the manager's turn of `ShowAlternateAd`."""
    return dict(dump["systems"]["AdSimulator"], counter=fields(dump, "/AdsManager", "AdsManager")["counter"])


def over_loading_screen(dump):
    """The mission is still the scene and its loading screen is up under the ad."""
    return dump["scene"]["name"] == "GamePlay" and obj(dump, "/Canvas/LoadingScreen")["activeSelf"]


def check(final, mid, expect, dumps):
    menu = dumps["menu.json"]
    expect(menu["scene"]["name"] == "Main Menu", f"the splash led to the main menu: {menu['scene']}")
    expect("HandleAdLoaded event received" in texts(menu), "the banner loaded by the time the menu showed")
    expect(ads(menu)["shown"] == [], f"nothing covered the menu: {ads(menu)['shown']}")
    managers = [o for o in menu["objects"] if o["path"] == "/AdsManager"]
    expect(len(managers) == 1, "the manager came along from the splash, once")

    first = dumps["interstitial.json"]
    expect("HandleInterstitialOpened event received" in texts(first), "the restart opened the interstitial")
    expect(ads(first)["showing"] == "interstitial", f"it covers the window: {ads(first)['showing']}")
    expect(ads(first)["counter"] == 1, "the next alternate ad is the second network's")
    expect(first["timeScale"] == 1, "restart puts time back to normal")
    expect(over_loading_screen(first), "the interstitial came over the mission's loading screen")

    after = dumps["menu2.json"]
    expect(after["scene"]["name"] == "Main Menu", f"the restart led to the main menu: {after['scene']}")
    expect("HandleInterstitialClosed event received" in texts(after), "the tap on its close control closed it")
    expect(ads(after)["showing"] is None, "nothing covers the menu any more")

    shown = ads(final)["shown"]
    expect([s["kind"] for s in shown] == ["interstitial", "service video"],
           f"an interstitial first, the second network's video next: {shown}")
    expect(len(shown) == 2 and shown[1].get("placement") == "video", f"the plain video placement: {shown}")
    expect(ads(final)["showing"] == "service video" and over_loading_screen(final),
           f"the second exit's video covers the loading screen: {ads(final)['showing']}")
    expect(ads(final)["counter"] == 0, "and the turn is the interstitial's again")
    expect(texts(final).count("HandleAdLoaded event received") == 1, "one banner for the whole run")
    errors = [line["text"] for line in final["log"] if line["level"] == "error"]
    expect(not errors, f"no error lines: {errors}")
