#!/usr/bin/env python3
"""The quench executable against saves and dumps that the disk or the player made hostile: a
settings file that is a folder, a FIFO, a link to a device or full of values no save holds; a
full disk; a read-only data folder; a dump target that is a link or no plain file. Each ends
in one clear message and a safe result, never a hang, a crash, a lost save or a destroyed file.

usage: io_fault_test.py QUENCH WORK_DIR
"""
import json
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys


def main():
    quench, work = (os.path.abspath(p) for p in sys.argv[1:3])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    # A scene of the mission HUD alone: its success dialog saves as in a mission, in a blink.
    assets = os.path.join(work, "assets")
    os.makedirs(os.path.join(assets, "scenes"))
    with open(os.path.join(assets, "scenes", "build.json"), "w", encoding="utf-8") as f:
        f.write('{"type": "buildList", "scenes": [{"name": "Saves", "file": "scenes/Saves.json"}]}\n')
    with open(os.path.join(assets, "scenes", "Saves.json"), "w", encoding="utf-8") as f:
        f.write('{"type": "scene", "objects": [{"name": "HUD", "components": [{"type": "UIScript"}]}]}\n')
    script = os.path.join(work, "save.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("frames 1\ncall UIScript.Dia_Success\nframes 1\n")
    failures = []

    def run(label, data, extra=(), preexec=None, wrap=()):
        try:
            return subprocess.run([*wrap, quench, "--headless", "--assets", assets, "--level", "1",
                                   "--data-dir", data, "--script", script, *extra],
                                  capture_output=True, text=True, timeout=60, preexec_fn=preexec)
        except subprocess.TimeoutExpired:
            failures.append(f"{label}: the run hung")
            return None

    def expect(label, cond, detail):
        if not cond:
            failures.append(f"{label}: {detail}")

    def settings_of(path):
        with open(path, encoding="utf-8") as f:
            return json.load(f)

    def fresh(name):
        data = os.path.join(work, name)
        os.makedirs(data)
        return data, os.path.join(data, "settings.json")

    # --- The settings file is not a file the game can use: kept aside, play and saves go on.
    def folder(path):
        os.mkdir(path)
        with open(os.path.join(path, "inside"), "w") as f:
            f.write("x")

    def link_to_settings_elsewhere(path):
        target = path + ".real"
        with open(target, "w") as f:
            f.write('{"Score": 100}')
        os.symlink(os.path.basename(target), path)

    def write(text):
        def make(path):
            with open(path, "w") as f:
                f.write(text)
        return make

    set_aside = [
        # (label, make it, what the message says)
        ("a folder", folder, "is a folder"),
        ("a FIFO", os.mkfifo, "FIFO"),
        ("a link to /dev/zero", lambda p: os.symlink("/dev/zero", p), "character device"),
        ("a number beyond double range", write('{"Score": 1e400}'), "number overflow"),
        ("a value nested 50,000 deep", write('{"Score": ' + "[" * 50000 + "]" * 50000 + "}"), "nested more than"),
        ("a key given twice", write('{"Score": 5, "Score": 900}'), "appears twice"),
    ]
    for label, make, says in set_aside:
        data, settings = fresh("aside-" + label.replace(" ", "-").replace(",", "").replace("/", ""))
        make(settings)
        r = run(label, data)
        if r is None:
            continue
        errors = [l for l in r.stderr.splitlines() if l.startswith("error:")]
        expect(label, r.returncode == 0, f"exit {r.returncode}: {r.stderr}")
        expect(label, len(errors) == 1 and says in errors[0] and "kept aside" in errors[0] and settings in errors[0],
               f"expected one error line naming the file and saying {says!r} and 'kept aside', got {errors}")
        expect(label, stat.S_ISREG(os.lstat(settings).st_mode) and settings_of(settings).get("Score") == 400,
               "the save after it did not make a plain settings file with the fresh score")
        aside = [n for n in os.listdir(data) if n.startswith("settings.json.broken-")]
        expect(label, len(aside) == 1, f"expected one file kept aside, got {aside}")
    expect("a link to /dev/zero", stat.S_ISCHR(os.stat("/dev/zero").st_mode), "/dev/zero was replaced")

    # --- A link to a real file elsewhere: the save lands in the target and the link stays.
    data, settings = fresh("link")
    link_to_settings_elsewhere(settings)
    r = run("a symlinked settings file", data)
    if r:
        expect("a symlinked settings file", r.returncode == 0 and "error:" not in r.stderr, r.stderr)
        expect("a symlinked settings file", os.path.islink(settings), "the link was replaced by a plain file")
        expect("a symlinked settings file", settings_of(settings + ".real").get("Score") == 500,
               "the link's target did not get the save")

    # --- A full disk: the save fails visibly (a message and exit status 1), nothing half-written.
    # A file-size limit makes writes fail as a full disk does, without privileges.
    def tiny_files():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (1, 1))

    data, settings = fresh("full")
    with open(settings, "w") as f:
        f.write('{"Score": 7}')
    r = run("a full disk", data, preexec=tiny_files)
    if r:
        expect("a full disk", r.returncode == 1, f"exit {r.returncode}, expected 1")
        expect("a full disk", "Could not save the setting" in r.stderr and "File too large" in r.stderr, r.stderr)
        expect("a full disk", "saves failed" in r.stderr, f"no closing line about the failed saves: {r.stderr}")
        expect("a full disk", settings_of(settings) == {"Score": 7}, "the old save was damaged")
        expect("a full disk", not [n for n in os.listdir(data) if ".tmp-" in n], "a temp file was left behind")

    # The real thing, where the machine allows a private mount: a tiny tmpfs filled up, then
    # the same folder made read-only.
    if shutil.which("unshare") and subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode == 0:
        data, settings = fresh("tmpfs")
        shell = (f'mount -t tmpfs -o size=64k tmpfs "{data}" && '
                 f'head -c 1M /dev/zero > "{data}/filler" 2>/dev/null; exec "$@"')
        r = run("a tmpfs that is full", data, wrap=["unshare", "-m", "--propagation", "private", "sh", "-c", shell, "sh"])
        if r:
            expect("a tmpfs that is full", r.returncode == 1 and "No space left on device" in r.stderr,
                   f"exit {r.returncode}: {r.stderr}")
        shell = f'mount -t tmpfs tmpfs "{data}" && mount -o remount,ro "{data}" && exec "$@"'
        r = run("a read-only data folder", data, wrap=["unshare", "-m", "--propagation", "private", "sh", "-c", shell, "sh"])
        if r:
            errors = [l for l in r.stderr.splitlines() if l.startswith("error:") or l.startswith("quench:")]
            expect("a read-only data folder", r.returncode == 1 and len(errors) == 1 and "not writable" in r.stderr,
                   f"exit {r.returncode}: {r.stderr}")
    else:
        print("io_fault_test: no private mounts here; the tmpfs cases are skipped")

    # --- State dumps: through a link to its target, never over what is no plain file, no
    # temp file left by a failed one.
    data, _ = fresh("dumps")
    real = os.path.join(work, "dump-real.json")
    link = os.path.join(work, "dump-link.json")
    os.symlink(real, link)
    r = run("a dump to a symlink", data, ["--dump-state", link])
    if r:
        expect("a dump to a symlink", r.returncode == 0 and os.path.islink(link) and os.path.isfile(real),
               f"exit {r.returncode}, link kept {os.path.islink(link)}, target written {os.path.isfile(real)}: {r.stderr}")
    fifo = os.path.join(work, "dump-fifo")
    os.mkfifo(fifo)
    r = run("a dump to a FIFO", data, ["--dump-state", fifo])
    if r:
        expect("a dump to a FIFO", r.returncode == 1 and "FIFO" in r.stderr, f"exit {r.returncode}: {r.stderr}")
        expect("a dump to a FIFO", stat.S_ISFIFO(os.lstat(fifo).st_mode), "the FIFO was replaced")
    missing = os.path.join(work, "no-such-folder", "dump.json")
    r = run("a dump into a missing folder", data, ["--dump-state", missing])
    if r:
        expect("a dump into a missing folder", r.returncode == 1 and missing in r.stderr, f"exit {r.returncode}: {r.stderr}")
    leftovers = [n for n in os.listdir(work) if ".tmp" in n and n != "save.txt"]
    expect("dumps", not leftovers, f"temp files left behind: {leftovers}")

    for f in failures:
        print("FAIL", f)
    print(f"io_fault_test: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
