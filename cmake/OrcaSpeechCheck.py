#!/usr/bin/python3
"""Hears a program through Orca, key by key, next to the program's own speech.

Runs inside a session with an X display, a D-Bus session bus and the AT-SPI
bus (ScreenReaderCheck.sh sets them up). For each run of the keys file it
starts a window manager (when installed) and Orca with its debug log, then
the program with its own home and XDG folders and its key feed; it waits
until the run's first text has been heard, then types one key at a time and
takes what Orca said (the "SPEECH OUTPUT" lines of its debug log) and what
the program said itself (its speech log) until the next key. For each key:
  - something is heard, unless the step is marked quiet;
  - no text is heard twice (Orca and the program together, also as part of
    a longer text of the other);
  - no text of the program is cut off by its own later speech;
  - the step's "heard" text, when given, is among what was heard;
  - no more texts than the step's "most", when given, are heard;
  - the step's "unheard" text, when given, is in nothing heard.
With ORCA_CHECK_KEEP=1 the run's folder (Orca's debug log) is kept.
A table of every key, what each said and the faults is printed. A run that
fails is run once more (Orca's pace is not the program's); it fails the check
only when it fails both times.

Every wait has a time limit; Orca and the program are killed in any case.

Keys file (JSON):
  {"runs": [{"program": "OrloHelp4",      path below the bin folder
             "args": ["@bin@/data/x.txt"], "@bin@" is replaced
             "ready": "...",               a text heard once the program is up
             "steps": [{"key": "Tab",      a key line of the key feed
                        "heard": "...",    optional
                        "quiet": true,     optional: nothing need be heard
                        "most": 1,         optional: at most this many texts
                        "unheard": "=",    optional: in nothing heard
                        "wait": 2.0}],     optional seconds (default 1.5)
             "env": {...}, "server": {...},  optional, as in ScreenReaderCheck.py:
             "setup": [...]}]}              "@port@" is a free port, the server
                                            starts with the run's folders

Usage: OrcaSpeechCheck.py <keys.json> <bin folder>
Exit status 0 when every key passed, 1 otherwise, 77 without Orca.
"""

import datetime
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from ScreenReaderCheck import SETUP_LIMIT, expand, free_port_pair, start_server

ORCA_LINE = re.compile(r"^(\d\d):(\d\d):(\d\d(?:\.\d+)?) - SPEECH OUTPUT: '(.*?)'(?:\{.*\})?$")
STEP_WAIT = 1.5
HEARD_LIMIT = 10
TRIES = 2
START_LIMIT = 30


def now_of_day():
    t = datetime.datetime.now()
    return t.hour * 3600 + t.minute * 60 + t.second + t.microsecond / 1e6


def orca_speech(path):
    """(seconds of the day, text) of each text Orca sent to speech."""
    out = []
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = ORCA_LINE.match(line.rstrip("\n"))
                if m and m.group(4).strip():
                    out.append((int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3)), m.group(4)))
    except OSError:
        pass
    return out


def suite_lines(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return [line.rstrip("\n") for line in f]
    except OSError:
        return []


def same_text(text):
    """A text as heard: Orca ends its utterances with a full stop."""
    return text.strip().rstrip(".").strip()


def key_faults(step, orca, suite):
    faults = []
    suite_texts = [t for t in suite if t and t != "[STOP]"]
    heard = [same_text(t) for t in orca] + [same_text(t) for t in suite_texts]
    heard = [t for t in heard if t]
    if not heard and not step.get("quiet"):
        faults.append("nothing heard")
    seen = set()
    for t in heard:
        if t in seen:
            faults.append(f"heard twice: {t}")
        seen.add(t)
    # What Orca read said again inside the program's speech, or the other
    # way round (a screen's name read by Orca and spoken by the program).
    orca_heard = {same_text(t) for t in orca if same_text(t)}
    suite_heard = {same_text(t) for t in suite_texts if same_text(t)}
    for a, b in [(a, b) for a in orca_heard for b in suite_heard if a != b] + \
                [(b, a) for a in orca_heard for b in suite_heard if a != b]:
        if a in b:
            faults.append(f"heard twice: {a} (within {b})")
    said = False
    for t in suite:
        if t == "[STOP]":
            if said:
                faults.append("the program cut off its own speech")
        elif t:
            said = True
    most = step.get("most")
    if most is not None and len(heard) > most:
        faults.append(f"{len(heard)} texts heard, at most {most} wanted")
    unwanted = step.get("unheard")
    if unwanted and any(unwanted in t for t in heard):
        faults.append(f"heard: {unwanted}")
    want = step.get("heard")
    if want and not any(want in t for t in heard):
        faults.append(f"not heard: {want}")
    return faults


def wait_for(predicate, limit):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.1)
    return False


def settle(orca_log, suite_log, quiet=1.0, limit=8.0, not_before=0.0):
    """Waits until neither Orca nor the program has said anything new for
    `quiet` seconds (at most `limit`): a loaded machine delays Orca. It does
    not end before the monotonic time `not_before`."""
    def heard():
        return len(orca_speech(orca_log)) + len(suite_lines(suite_log))
    end = max(time.monotonic(), not_before) + limit
    count = heard()
    still_since = time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.1)
        now = heard()
        if now != count:
            count = now
            still_since = time.monotonic()
        elif time.monotonic() - still_since >= quiet and time.monotonic() >= not_before:
            return


def stop(process):
    if process and process.poll() is None:
        process.kill()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            pass


def speech_server_config(config_home, spoken):
    """A speech-dispatcher whose only voice writes each text to a file: the
    virtual session has no sound, and without an output module the server
    does not start."""
    folder = os.path.join(config_home, "speech-dispatcher")
    os.makedirs(os.path.join(folder, "modules"), exist_ok=True)
    with open(os.path.join(folder, "speechd.conf"), "w", encoding="utf-8") as f:
        f.write('AddModule "record" "sd_generic" "record.conf"\nDefaultModule record\n')
    with open(os.path.join(folder, "modules", "record.conf"), "w", encoding="utf-8") as f:
        f.write("GenericExecuteSynth \"printf '%s\\n' \\'$DATA\\' >> " + spoken + "\"\n")
        f.write('GenericCmdDependency "printf"\nGenericLanguage "ja" "ja" "utf-8"\nAddVoice "ja" "MALE1" "ja"\n')


# Orca writes its debug log through a buffer of several kilobytes: a key that
# makes it say little would find its speech in the log only keys later. This
# starts Orca with the log written line by line. The launcher is named "orca",
# as the programs look for the screen reader by its process name. Orca counts
# (and with --replace kills) every Orca of the user on the computer: the
# launcher keeps it to its own session, so that checks run side by side (other
# builds, other users' sessions) neither stop it nor are stopped by it.
ORCA_LAUNCHER = """#!/usr/bin/python3
import builtins, io, runpy, subprocess, sys
_popen = subprocess.Popen
class _NoOtherOrca:
    stdout = io.BytesIO(b"")
def _popen_alone(command, *args, **kwargs):
    if isinstance(command, str) and command.startswith("pgrep -u ") and command.endswith(" -x orca"):
        return _NoOtherOrca()
    return _popen(command, *args, **kwargs)
subprocess.Popen = _popen_alone
_open = builtins.open
def _open_by_line(file, mode="r", buffering=-1, *args, **kwargs):
    if "--debug-file" in sys.argv and file == sys.argv[sys.argv.index("--debug-file") + 1]:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)
builtins.open = _open_by_line
sys.argv[0] = {orca!r}
runpy.run_path({orca!r}, run_name="__main__")
"""


def orca_launcher(folder):
    path = os.path.join(folder, "orca")
    with open(path, "w", encoding="utf-8") as f:
        f.write(ORCA_LAUNCHER.format(orca=shutil.which("orca")))
    os.chmod(path, 0o700)
    return path


def run_one(spec, bin_dir):
    work = tempfile.mkdtemp(prefix="orca-check-")
    env = dict(os.environ)
    for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                      ("XDG_CACHE_HOME", "cache"), ("XDG_DOCUMENTS_DIR", "docs")):
        os.makedirs(os.path.join(work, sub), exist_ok=True)
        env[name] = os.path.join(work, sub)
    orca_log = os.path.join(work, "orca.log")
    suite_log = os.path.join(work, "suite.log")
    env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb", "ORLO_KEY_FEED": "1",
                "ORLO_SPEECH_LOG": suite_log, "ORLO_SPEECH_BUSY_MS": "300"})
    # Only the Orca started here is the program's reader, not the stand-in
    # readers of tests that run beside this one.
    env["ORLO_READER_SCOPE"] = f"orca-check-{os.getpid()}"
    values = {"@bin@": bin_dir, "@port@": str(free_port_pair())}
    for name, value in spec.get("env", {}).items():
        env[name] = expand(value, values)
    wm = speechd = orca = app = server = None
    failed = False
    try:
        if spec.get("server"):
            with open(os.path.join(work, "server.log"), "wb") as log:
                server = start_server(spec["server"], bin_dir, dict(env, QT_QPA_PLATFORM="offscreen"), values, log)
            if not server:
                print(f"{spec['program']}: the server {spec['server']['program']} did not listen")
                return False
        for setup in spec.get("setup", []):
            command = [os.path.join(bin_dir, setup["program"])] + [expand(a, values) for a in setup.get("args", [])]
            try:
                done = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT, timeout=SETUP_LIMIT)
            except subprocess.TimeoutExpired:
                print(f"{spec['program']}: {setup['program']} did not end within {SETUP_LIMIT} s")
                return False
            if done.returncode != 0:
                print(f"{spec['program']}: {setup['program']} failed: {done.stdout.decode('utf-8', 'replace')}")
                return False
        speech_server_config(env["XDG_CONFIG_HOME"], os.path.join(work, "speechd.txt"))
        speechd = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0"], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if shutil.which("openbox"):
            wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        orca_err = open(os.path.join(work, "orca.err"), "wb")
        orca = subprocess.Popen([orca_launcher(work), "--debug-file", orca_log], env=env,
                                stdout=orca_err, stderr=orca_err)
        if not wait_for(lambda: orca_speech(orca_log), START_LIMIT):
            print(f"{spec['program']}: Orca did not start")
            with open(os.path.join(work, "orca.err"), encoding="utf-8", errors="replace") as f:
                print(f.read()[-3000:])
            with open(orca_log, encoding="utf-8", errors="replace") as f:
                print(f.read()[-3000:])
            return False
        args = [expand(a, values) for a in spec.get("args", [])]
        app = subprocess.Popen([os.path.join(bin_dir, spec["program"])] + args, env=env, cwd=work,
                               stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ready = spec["ready"]

        def is_ready():
            texts = [t for _, t in orca_speech(orca_log)] + suite_lines(suite_log)
            return any(ready in t for t in texts)

        ready_ok = wait_for(is_ready, START_LIMIT)
        settle(orca_log, suite_log)
        if not ready_ok:
            print(f"{spec['program']}: not heard at start: {ready}")
            print(f"Orca: {[t for _, t in orca_speech(orca_log)]}")
            print(f"program: {suite_lines(suite_log)} (running: {app.poll() is None})")
            return False
        print(f"== {spec['program']} {' '.join(args)}")
        for step in spec["steps"]:
            start = now_of_day()
            before = len(suite_lines(suite_log))
            orca_before = len(orca_speech(orca_log))
            app.stdin.write((step["key"] + "\n").encode("utf-8"))
            app.stdin.flush()
            # The key's speech is what is heard within its wait, and after it
            # until a second passes without a word.
            wait_end = time.monotonic() + step.get("wait", STEP_WAIT)
            if not step.get("quiet"):
                # A loaded machine can hold Orca back for seconds: what it
                # says late must not be taken for the next key's speech. A
                # step that names its text waits for that text (a first
                # word, such as the field the focus leaves, can come a
                # second or more before it), any other for a first word.
                want = step.get("heard")

                def answered():
                    said = [t for _, t in orca_speech(orca_log)[orca_before:]] + \
                        suite_lines(suite_log)[before:]
                    if want:
                        return any(want in same_text(t) for t in said)
                    return bool(said)
                wait_for(answered, HEARD_LIMIT)
            settle(orca_log, suite_log, not_before=wait_end)
            end = now_of_day()
            orca_said = [t for at, t in orca_speech(orca_log) if start <= at < end]
            suite = suite_lines(suite_log)[before:]
            faults = key_faults(step, orca_said, suite)
            failed = failed or bool(faults)
            print(f"{step['key']:<10} Orca: {orca_said}")
            print(f"{'':<10} program: {suite}")
            for fault in faults:
                print(f"{'':<10} FAULT: {fault}")
    finally:
        for p in (app, orca, wm, speechd):
            stop(p)
        if server and server.poll() is None:
            os.killpg(server.pid, signal.SIGKILL)
            server.wait(10)
        if os.environ.get("ORCA_CHECK_KEEP") == "1":
            # Orca's debug log and the speech logs stay for a closer look.
            print(f"kept {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    return not failed


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    for tool in ("orca", "speech-dispatcher"):
        if not shutil.which(tool):
            print(f"missing {tool} (scripts/install-deps installs it)")
            return 77
    with open(sys.argv[1], encoding="utf-8") as f:
        runs = json.load(f)["runs"]
    ok = True
    for spec in runs:
        # Orca is a separate process whose pace the check does not set: a
        # run that fails is run again, and a fault of the program fails both.
        for attempt in range(1, TRIES + 1):
            if run_one(spec, os.path.abspath(sys.argv[2])):
                break
            if attempt < TRIES:
                print(f"-- {spec['program']}: run {attempt} failed, running it again")
        else:
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
