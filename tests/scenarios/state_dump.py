"""Reading a state dump (`quench --dump-state`) in a scenario's check.py."""


def has(dump, path):
    return any(o["path"] == path for o in dump["objects"])


def obj(dump, path):
    for o in dump["objects"]:
        if o["path"] == path:
            return o
    raise AssertionError(f"no object at {path}")


def component(dump, path, type_):
    for c in obj(dump, path)["components"]:
        if c["type"] == type_:
            return c
    raise AssertionError(f"no {type_} at {path}")


def fields(dump, path, type_):
    return component(dump, path, type_)["fields"]


def texts(dump):
    """The log lines the run wrote, oldest first."""
    return [line["text"] for line in dump["log"]]
