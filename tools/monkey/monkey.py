#!/usr/bin/env python3
"""A seeded random tester of the whole desktop.

Runs the sanitizer build of sumvelta in a tmux pane, inside the sandbox of
tools/monkey/sandbox (a private mount namespace where everything but a
scratch tmpfs is read-only), and types at it: printable text, function and
cursor keys, Alt and Ctrl letters, SGR mouse reports, bracketed pastes, raw
escape sequences and terminal resizes. It fails, and keeps the seed, the last
inputs and the screen, on a sanitizer report, a crash, a hang, or a terminal
that is not given back after the program ends.

    tools/monkey/monkey.py --program build-asan/sumvelta [--seconds N] [--seed N]

The same seed gives the same inputs in the same order (the timing of the
machine still decides what the program makes of them). MONKEY_SECONDS and
MONKEY_SEED are the defaults of --seconds and --seed.
"""

import argparse
import collections
import os
import random
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SANDBOX = os.path.join(HERE, "sandbox")
FAKE_SHELL = os.path.join(HERE, "fake-shell")
SCRATCH = "/tmp/scratch"  # inside the sandbox

CLOCK = re.compile(r"(\d\d:\d\d:\d\d)\s*$")
MIN_COLS, MIN_ROWS = 80, 25
STALL_SECONDS = 10.0  # the clock may stand still this long
HISTORY = 400  # inputs kept for a fault report
STTY_MODES = ("icanon", "echo", "isig", "icrnl", "opost", "ixon")


class Fault(Exception):
    """What the program did wrong; the run stops and is kept."""


# ---------------------------------------------------------------- tmux


class Tmux:
    """One tmux server of our own, with the program's pane as "main"."""

    def __init__(self, socket, config):
        self.socket = socket
        self.config = config

    def run(self, *args, data=None):
        env = dict(os.environ)
        env.pop("TMUX", None)  # we may ourselves run inside tmux
        result = subprocess.run(
            ["tmux", "-L", self.socket, "-f", self.config, *args],
            input=data,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            env=env,
        )
        return result.stdout.decode("utf-8", "replace")

    def start(self, command, cols, rows):
        self.run("new-session", "-d", "-x", str(cols), "-y", str(rows), "-s", "main", command)

    def keys(self, *names):
        self.run("send-keys", "-t", "main", *names)

    def literal(self, text):
        # tmux takes a ";" that ends an argument for the end of a command.
        if text.endswith(";"):
            self.literal(text[:-1])
            self.run("send-keys", "-t", "main", "-H", "3b")
        elif text:
            self.run("send-keys", "-t", "main", "-l", "--", text)

    def raw(self, data):
        """Bytes as they stand, in one piece, as a terminal sends them."""
        self.run("load-buffer", "-b", "monkey", "-", data=data)
        self.run("paste-buffer", "-b", "monkey", "-t", "main", "-d", "-r")

    def resize(self, cols, rows):
        self.run("resize-window", "-t", "main", "-x", str(cols), "-y", str(rows))

    def screen(self, escapes=False):
        return self.run("capture-pane", "-p", *(["-e"] if escapes else []), "-t", "main")

    def pane(self, fmt):
        return self.run("display-message", "-p", "-t", "main", fmt).strip()

    def kill(self):
        self.run("kill-server")


# ---------------------------------------------------------------- inputs

SPECIAL_KEYS = (
    ["Enter"] * 6 + ["Escape"] * 5 + ["Tab"] * 4 + ["BTab"] * 2 + ["BSpace"] * 3 +
    ["Up", "Down", "Left", "Right"] * 3 +
    ["Home", "End", "PPage", "NPage", "IC", "DC", "Space"] +
    ["F%d" % n for n in range(1, 13)] * 2 +
    ["S-F6", "C-F5", "M-F3", "M-F1", "S-F1", "C-F1", "M-F10", "S-F10"] +
    ["S-Up", "S-Down", "S-Left", "S-Right", "S-Home", "S-End", "S-PPage", "S-NPage"] +
    ["C-Left", "C-Right", "C-Up", "C-Down", "C-Home", "C-End", "C-PPage", "C-NPage"] +
    ["S-DC", "C-IC", "S-IC", "C-DC", "M-BSpace"] +
    ["M-Up", "M-Down", "M-Left", "M-Right", "C-M-Left", "M-Enter", "M-Tab"]
)
ALT_KEYS = ["M-" + c for c in "abcdefghijklmnopqrstuvwyz0123456789"] + ["M-x"]
CTRL_KEYS = ["C-" + c for c in "abcdefghjklnopqrstuvwxyz"] + ["C-Space", "C-\\", "C-]", "C-_"]
WORDS = ["x", "x^2", "1/3", "sin(x)", "2*x+1", "0.00001", "100", "-5", "1e+12", "1.0E-15", "pi",
         "e", "sqrt(q1)", "q9", "(", ")", "3", "0", "=", ";", "#", " ", "DEFAULT.IN",
         "*.*", "..", "/", "~", "default.out", "sub dir", "abc"]
UNICODE = ["é", "ü", "€", "─", "║", "😀", "中", "\u00a0", "\u200b", "ß"]


class Inputs:
    """The random inputs of one seed: the same seed, the same sequence."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.small_until = None  # a step by which a small terminal grows back

    def text(self):
        r = self.rng
        if r.random() < 0.4:
            return "".join(r.choice(WORDS) for _ in range(r.randint(1, 4)))
        chars = [chr(r.randint(0x20, 0x7e)) for _ in range(r.randint(1, 12))]
        if r.random() < 0.15:
            chars.insert(r.randrange(len(chars) + 1), r.choice(UNICODE))
        return "".join(chars)

    def mouse_point(self, cols, rows):
        r = self.rng
        x = r.randint(1, cols)
        y = r.choices([1, rows, r.randint(1, rows), r.randint(2, 6)], [25, 10, 55, 10])[0]
        if r.random() < 0.03:  # reports no terminal sends, but bytes can say anything
            x, y = r.choice([(0, y), (x, 0), (cols + 3, y), (x, rows + 3), (9999, 9999)])
        return x, y

    def mouse(self, cols, rows):
        """One gesture as SGR reports: press, drag, release, double click, wheel."""
        r = self.rng

        def report(button, point, press=True):
            return "\x1b[<%d;%d;%d%s" % (button, point[0], point[1], "M" if press else "m")

        mods = r.choices([0, 4, 8, 16], [85, 5, 5, 5])[0]
        p = self.mouse_point(cols, rows)
        kind = r.choices(["click", "double", "drag", "wheel", "other", "stray"],
                         [40, 10, 20, 15, 10, 5])[0]
        if kind == "click":
            return kind, [report(mods, p), report(mods, p, False)]
        if kind == "double":
            return kind, [report(mods, p), report(mods, p, False)] * 2
        if kind == "drag":
            seq = [report(mods, p)]
            for _ in range(r.randint(1, 8)):
                p = (max(1, p[0] + r.randint(-6, 6)), max(1, p[1] + r.randint(-3, 3)))
                seq.append(report(32 + mods, p))
            seq.append(report(mods, p, False))
            return kind, seq
        if kind == "wheel":
            button = 64 + r.randint(0, 1)
            return kind, [report(button + mods, p)] * r.randint(1, 4)
        if kind == "other":  # the right or middle button, which must do nothing
            button = r.choice([1, 2])
            return kind, [report(button + mods, p), report(button + mods, p, False)]
        return kind, [report(r.choice([0, 32, 3]), p, r.random() < 0.5)]

    def paste_text(self):
        r = self.rng
        size = r.choices([r.randint(1, 80), r.randint(80, 2000), r.randint(2000, 70000),
                          r.randint(900000, 1200000)], [60, 30, 9, 1])[0]
        parts, n = [], 0
        while n < size:
            piece = r.choices(
                [r.choice(WORDS), "\n", "\r\n", "\r", "\t", chr(r.randint(1, 31)),
                 r.choice(UNICODE), "\x1b", bytes([r.choice([0xff, 0xc3, 0x80, 0xfe])]),
                 "z" * r.randint(50, 3000)],
                [40, 12, 5, 3, 6, 4, 5, 1, 2, 2])[0]
            if isinstance(piece, str):
                piece = piece.encode()
            if piece == b"\x1b" and r.random() < 0.5:
                piece += b"[A"
            parts.append(piece)
            n += len(piece)
        body = b"".join(parts)[:size]
        start, end = b"\x1b[200~", b"\x1b[201~"
        shape = r.choices(["whole", "no end", "no start"], [96, 2, 2])[0]
        if shape == "no end":  # the program gives up on it after a while
            return shape, start + body
        if shape == "no start":
            return shape, body[:200] + end
        return shape, start + body + end

    def garbage(self):
        """Escape sequences no key sends: cut short, unknown, overlong, X10 mouse."""
        r = self.rng
        choice = r.randrange(8)
        if choice == 0:
            return b"\x1b["
        if choice == 1:
            params = ";".join(str(r.randint(0, 99999)) for _ in range(r.randint(0, 6)))
            return ("\x1b[" + params + chr(r.randint(0x40, 0x7e))).encode()
        if choice == 2:
            return b"\x1bO" + bytes([r.randint(0x20, 0x7e)])
        if choice == 3:
            return b"\x1b]" + b"5" * r.randint(1, 6000) + r.choice([b"\x07", b"", b"\x1b\\"])
        if choice == 4:
            return b"\x1b[M" + bytes(r.randint(32, 255) for _ in range(3))
        if choice == 5:
            return b"\x1bP" + bytes(r.randint(0x20, 0x7e) for _ in range(r.randint(0, 40)))
        if choice == 6:
            return bytes(r.randint(0, 255) for _ in range(r.randint(1, 16))).replace(b"\x00", b"")
        return b"\x1b[<" + str(r.randint(0, 300)).encode() + b";" + b"9" * r.randint(1, 30)

    def resize(self, step):
        r = self.rng
        if r.random() < 0.3:
            cols, rows = r.choice([(r.randint(10, 79), r.randint(5, 40)),
                                   (r.randint(80, 160), r.randint(5, 24)),
                                   (r.randint(1, 30), r.randint(1, 8))])
            self.small_until = step + r.randint(5, 60)
        else:
            cols, rows = r.choice([(80, 25), (80, 25), (r.randint(80, 200), r.randint(25, 70))])
            self.small_until = None
        return max(cols, 2), max(rows, 2)

    def next(self, step, cols, rows):
        """The next input as (kind, what, data)."""
        r = self.rng
        if self.small_until is not None and step >= self.small_until:
            self.small_until = None
            return "resize", "back to 80x25", (80, 25)
        kind = r.choices(
            ["text", "key", "alt", "ctrl", "mouse", "paste", "garbage", "resize", "alt-x"],
            [22, 34, 8, 6, 18, 4, 3, 2, 1])[0]
        if kind == "text":
            t = self.text()
            return kind, repr(t), t
        if kind == "key":
            keys = [r.choice(SPECIAL_KEYS) for _ in range(r.choices([1, 2, 5], [80, 15, 5])[0])]
            return kind, " ".join(keys), keys
        if kind in ("alt", "ctrl"):
            key = r.choice(ALT_KEYS if kind == "alt" else CTRL_KEYS)
            return kind, key, [key]
        if kind == "mouse":
            gesture, reports = self.mouse(cols, rows)
            return kind, gesture + " " + " ".join(repr(s)[1:-1] for s in reports), reports
        if kind == "paste":
            shape, data = self.paste_text()
            return kind, "%s, %d bytes: %r..." % (shape, len(data), data[:60]), data
        if kind == "garbage":
            data = self.garbage()
            return kind, repr(data[:80]), data
        if kind == "resize":
            cols, rows = self.resize(step)
            return kind, "%dx%d" % (cols, rows), (cols, rows)
        # Alt+X, then a refusal for whatever it asks (a save prompt).
        return kind, "M-x, Escape", None


# ---------------------------------------------------------------- the run


class Monkey:
    def __init__(self, args):
        self.args = args
        self.seed = args.seed
        self.inputs = Inputs(self.seed)
        self.pace = random.Random(self.seed + 1)  # pauses only, apart from the inputs
        self.history = collections.deque(maxlen=HISTORY)
        self.counts = collections.Counter()
        self.step = 0
        self.run_number = 1
        self.restarts = 0
        self.quits_by_input = 0
        self.stalls_recovered = 0
        self.peak_rss_kb = 0  # the largest VmHWM of the program's runs
        self.cols, self.rows = MIN_COLS, MIN_ROWS
        self.started = time.monotonic()
        self.tmpdir = tempfile.mkdtemp(prefix="sumvelta-monkey-")
        config = os.path.join(self.tmpdir, "tmux.conf")
        with open(config, "w") as f:
            f.write("set -g remain-on-exit on\nset -g history-limit 2000\n")
        self.tmux = Tmux("sumvelta-monkey-%d" % os.getpid(), config)
        self.pane_pid = None

    # -- the sandbox

    def unshare_command(self):
        """The unshare words for a sandbox, or None when none can be made here."""
        candidates = []
        if os.geteuid() == 0:
            candidates.append(["unshare", "--mount", "--propagation", "private"])
        candidates.append(["unshare", "--user", "--map-root-user", "--mount",
                           "--propagation", "private"])
        reasons = []
        for words in candidates:
            check = subprocess.run(words + ["--", "bash", SANDBOX, "check"],
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   env=self.sandbox_env())
            if check.returncode == 0:
                return words
            reasons.append("%s: %s" % (" ".join(words), check.stdout.decode().strip()))
        raise SystemExit("monkey: refusing to run: no sandbox can be made here, and the program "
                         "must not run where it could write outside its scratch directory.\n  " +
                         "\n  ".join(reasons))

    def sandbox_env(self):
        env = dict(os.environ)
        env["MONKEY_OUT"] = self.args.out
        return env

    def scratch(self, name=""):
        """A path in the sandbox's scratch directory, seen from outside."""
        return os.path.join("/proc/%s/root%s" % (self.pane_pid, SCRATCH), name)

    def prepare(self):
        """Finds the sandbox this machine allows; refuses to go on without one."""
        self.unshare_words = self.unshare_command()

    def launch(self):
        words = self.unshare_words
        self.mode = "root in a private mount namespace" if "--user" not in words else \
            "a user namespace mapped to root, with a private mount namespace"
        command = " ".join(shlex.quote(w) for w in
                           ["env", "MONKEY_OUT=" + self.args.out] + words +
                           ["--", "bash", SANDBOX, "run", self.args.program, FAKE_SHELL])
        self.tmux.start(command, self.cols, self.rows)
        self.pane_pid = self.tmux.pane("#{pane_pid}")
        deadline = time.monotonic() + 20
        while not os.path.exists(self.scratch("ready")):
            if self.tmux.pane("#{pane_dead}") == "1" or time.monotonic() > deadline:
                raise SystemExit("monkey: the sandbox did not start:\n" + self.tmux.screen())
            time.sleep(0.1)
        self.wait_for_desktop()

    def wait_for_desktop(self):
        deadline = time.monotonic() + 60  # a sanitizer build starts slowly on a busy machine
        while time.monotonic() < deadline:
            if self.exit_status() is not None:
                raise Fault("the program ended while starting")
            if CLOCK.search(self.top_row()):
                return
            time.sleep(0.2)
        raise Fault("the desktop did not come up within 60 s")

    # -- what the program shows and did

    def top_row(self):
        screen = self.tmux.screen()
        return screen.split("\n", 1)[0]

    def exit_status(self):
        try:
            with open(self.scratch("status.%d" % self.run_number)) as f:
                return int(f.read().strip())
        except (OSError, ValueError):
            return None

    def sanitizer_logs(self):
        try:
            names = os.listdir(self.scratch())
        except OSError:
            return []
        return sorted(n for n in names if n.startswith(("asan.", "ubsan.")))

    def check_sanitizers(self):
        logs = self.sanitizer_logs()
        if logs:
            raise Fault("sanitizer report: " + ", ".join(logs))

    def check_ended_cleanly(self, why):
        """The program has ended: status 0, no report, the terminal given back."""
        status = self.exit_status()
        self.check_sanitizers()
        if status != 0:
            raise Fault("the program ended with status %s (%s)" % (status, why))
        try:
            with open(self.scratch("stty.%d" % self.run_number)) as f:
                words = f.read().split()
        except OSError:
            words = []
        missing = [m for m in STTY_MODES if m not in words]
        if missing:
            raise Fault("the terminal was not given back after the program ended (%s): "
                        "stty lacks %s" % (why, " ".join(missing)))
        if "Alt-X Exit" in self.tmux.screen():
            raise Fault("the desktop is still on the screen after the program ended (%s)" % why)

    # -- sending

    def note(self, kind, what):
        self.history.append("%7d %9.2f %-8s %s" % (self.step, time.monotonic() - self.started,
                                                    kind, what))

    def send(self, kind, data):
        t = self.tmux
        if kind == "text":
            t.literal(data)
        elif kind in ("key", "alt", "ctrl"):
            t.keys(*data)
        elif kind == "mouse":
            for report in data:
                t.literal(report)
        elif kind in ("paste", "garbage"):
            t.raw(data)
        elif kind == "resize":
            self.cols, self.rows = data
            t.resize(*data)
        elif kind == "alt-x":
            t.keys("M-x")
            time.sleep(0.3)
            t.keys("Escape")

    def pause(self):
        p = self.pace
        time.sleep(p.choices([0, p.uniform(0.005, 0.03), p.uniform(0.03, 0.2)], [10, 65, 25])[0])

    def large_enough(self):
        return self.cols >= MIN_COLS and self.rows >= MIN_ROWS

    # -- ending and starting again

    def restart(self, why):
        """After a clean end: the next run, with a few of the files left behind."""
        self.run_number += 1
        r = random.Random(self.seed * 1000003 + self.run_number)
        names = ["default.out", "DEFAULT.IN", "bisection.in", "long.txt", "odd.txt", "crlf.txt",
                 "Sumvelta.DSK", "missing.txt", "sub", "*.in", "sub\\", "printer.out"]
        args = r.sample(names, r.choices([0, 1, 2, 3], [50, 30, 15, 5])[0])
        self.note("restart", "%s; run %d with %s" % (why, self.run_number, args or "no files"))
        if not self.large_enough():
            self.cols, self.rows = MIN_COLS, MIN_ROWS
            self.tmux.resize(self.cols, self.rows)
        self.tmux.keys("C-u")
        self.tmux.literal("monkey-again " + " ".join(args))
        self.tmux.keys("Enter")
        self.wait_for_desktop()

    def quit_cleanly(self):
        """Alt+X until the program ends, answering No to save prompts."""
        if not self.large_enough():
            self.cols, self.rows = MIN_COLS, MIN_ROWS
            self.tmux.resize(self.cols, self.rows)
        deadline = time.monotonic() + 30
        attempt = 0
        first_clock = CLOCK.search(self.top_row())
        while self.exit_status() is None:
            if time.monotonic() > deadline:
                clock = CLOCK.search(self.top_row())
                if first_clock and clock and first_clock.group(1) == clock.group(1):
                    raise Fault("hang: the clock stands still and Alt+X does not end the "
                                "program for 30 s")
                raise Fault("the program does not end on Alt+X within 30 s")
            attempt += 1
            for key in ["Escape", "Escape", "Escape"] + (["Enter"] if attempt % 2 == 0 else []):
                self.tmux.keys(key)
                time.sleep(0.15)
            self.tmux.keys("M-x")
            for _ in range(20):
                time.sleep(0.1)
                if self.exit_status() is not None:
                    break
                screen = self.tmux.screen()
                if "Save?" in screen or "Save untitled" in screen:
                    self.tmux.keys("n")
        self.check_ended_cleanly("after Alt+X")

    # -- watching

    def investigate_stall(self, clock):
        """The clock stands still: rule out a prompt that waits, else it hangs."""
        self.note("watch", "the clock stands at %s; Escape, Enter, Alt+X refused" % clock)
        for keys in (["Escape"], ["Enter"], ["Escape"], ["M-x", "Escape"]):
            for k in keys:
                self.tmux.keys(k)
                time.sleep(0.3)
            deadline = time.monotonic() + 4
            while time.monotonic() < deadline:
                if self.exit_status() is not None:
                    return
                now = CLOCK.search(self.top_row())
                if now and now.group(1) != clock:
                    self.stalls_recovered += 1
                    self.note("watch", "the clock runs again")
                    return
                time.sleep(0.25)
        raise Fault("hang: no new time on the clock for %.0f s, and Escape, Enter and Alt+X "
                    "changed nothing" % (time.monotonic() - self.clock_seen_at))

    def watch_clock(self, elapsed):
        """Counts the time without a new time on the clock while the terminal is
        large enough to show it. A small terminal, a graph or a dialog over the
        clock add to the count; only a time not shown before ends it."""
        if not self.large_enough():
            return
        m = CLOCK.search(self.top_row())
        if m and m.group(1) != self.last_clock:
            self.last_clock, self.stalled, self.clock_seen_at = m.group(1), 0.0, time.monotonic()
            return
        self.stalled += elapsed
        if self.stalled > STALL_SECONDS and self.exit_status() is None:
            self.investigate_stall(self.last_clock)
            self.reset_clock()

    def reset_clock(self):
        self.last_clock, self.stalled, self.clock_seen_at = None, 0.0, time.monotonic()

    # -- the main loop

    def run(self):
        print("monkey: seed %d, %d s, %s" % (self.seed, self.args.seconds, self.args.program),
              flush=True)
        self.launch()
        print("monkey: sandbox: %s; scratch %s" % (self.mode, SCRATCH), flush=True)
        deadline = self.started + self.args.seconds
        self.reset_clock()
        last_watch = time.monotonic()
        while time.monotonic() < deadline:
            if self.exit_status() is not None:
                self.quits_by_input += 1
                self.check_ended_cleanly("after the inputs above")
                self.restart("the inputs ended the program")
                self.reset_clock()
            elif self.step > 0 and self.step % self.args.restart_every == 0:
                self.quit_cleanly()
                self.restarts += 1
                self.restart("a scheduled restart")
                self.reset_clock()
            kind, what, data = self.inputs.next(self.step, self.cols, self.rows)
            self.note(kind, what)
            self.send(kind, data)
            self.counts[kind] += 1
            self.step += 1
            self.pause()
            now = time.monotonic()
            if now - last_watch >= 0.5:
                self.note_peak_rss()
                self.check_sanitizers()
                self.watch_clock(now - last_watch)
                last_watch = time.monotonic()
        self.quit_cleanly()
        self.tmux.literal("monkey-quit")
        self.tmux.keys("Enter")

    def summary(self):
        elapsed = time.monotonic() - self.started
        lines = [
            "seed %d" % self.seed,
            "program %s" % self.args.program,
            "sandbox %s" % getattr(self, "mode", "none"),
            "time %.0f s, %d steps (%.1f a second)" % (elapsed, self.step,
                                                       self.step / max(elapsed, 1)),
            "runs %d: %d scheduled restarts, %d ended by the inputs" % (
                self.run_number, self.restarts, self.quits_by_input),
            "stalls of the clock that a key ended: %d" % self.stalls_recovered,
            "peak RSS of the program %.0f MiB (sanitizer build, sampled every 0.5 s)" % (
                self.peak_rss_kb / 1024),
            "inputs: " + ", ".join("%s %d" % kv for kv in sorted(self.counts.items())),
        ]
        return "\n".join(lines) + "\n"

    def keep_fault(self, reason):
        """Everything the lead needs to look at a fault, in a folder of its own."""
        folder = os.path.join(self.args.out, "fault-%s-seed%d" % (
            time.strftime("%Y%m%d-%H%M%S"), self.seed))
        os.makedirs(folder, exist_ok=True)

        def write(name, text):
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)

        write("summary.txt", "FAULT: %s\nat step %d, run %d\n%s" % (
            reason, self.step, self.run_number, self.summary()))
        write("inputs.txt", "\n".join(self.history) + "\n")
        write("screen.txt", self.tmux.screen())
        write("screen-with-colours.txt", self.tmux.screen(escapes=True))
        try:
            for name in os.listdir(self.scratch()):
                path = self.scratch(name)
                if name.startswith(("asan.", "ubsan.", "status.", "stty.")) or \
                        name in ("printer.out",):
                    shutil.copy(path, os.path.join(folder, name))
            write("scratch-listing.txt", "\n".join(sorted(os.listdir(self.scratch()))) + "\n")
        except OSError as e:
            write("scratch-listing.txt", "the scratch directory is gone: %s\n" % e)
        write("backtrace.txt", self.backtrace())
        return folder

    def program_pid(self):
        """The running program's process, a child of the sandbox's shell, or None."""
        try:
            with open("/proc/%s/task/%s/children" % (self.pane_pid, self.pane_pid)) as f:
                children = f.read().split()
        except OSError:
            return None
        for pid in children:
            try:
                if os.path.realpath("/proc/%s/exe" % pid, strict=True) == self.args.program:
                    return pid
            except OSError:  # it ended meanwhile
                continue
        return None

    def note_peak_rss(self):
        pid = self.program_pid()
        if pid is None:
            return
        try:
            with open("/proc/%s/status" % pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        self.peak_rss_kb = max(self.peak_rss_kb, int(line.split()[1]))
        except (OSError, ValueError, IndexError):
            pass

    def backtrace(self):
        """Every thread's stack of a program that still runs (a hang), by gdb."""
        pid = self.program_pid()
        if pid is None:
            return "the program no longer runs\n"
        if shutil.which("gdb") is None:
            return "no gdb here to read the stacks of process %s\n" % pid
        result = subprocess.run(["gdb", "-p", pid, "-batch", "-nx", "-ex", "thread apply all bt"],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        return result.stdout.decode("utf-8", "replace")

    def close(self):
        self.tmux.kill()
        shutil.rmtree(self.tmpdir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True, help="the sanitizer build's sumvelta")
    parser.add_argument("--seconds", type=float,
                        default=float(os.environ.get("MONKEY_SECONDS") or 180))
    parser.add_argument("--seed", type=int, default=int(os.environ.get("MONKEY_SEED") or
                                                          int.from_bytes(os.urandom(4), "big")))
    parser.add_argument("--restart-every", type=int, default=400,
                        help="steps between restarts after a clean Alt+X")
    parser.add_argument("--hold", type=float, default=0,
                        help="seconds to keep a faulty program running, for a debugger")
    parser.add_argument("--out", default="build-asan/monkey",
                        help="where fault reports and the last summary go")
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    args.out = os.path.abspath(args.out)
    if not os.access(args.program, os.X_OK):
        raise SystemExit("monkey: %s is not a program" % args.program)
    if shutil.which("tmux") is None or shutil.which("unshare") is None:
        raise SystemExit("monkey: tmux and unshare are needed (tools/setup installs tmux)")
    os.makedirs(args.out, exist_ok=True)

    monkey = Monkey(args)
    monkey.prepare()
    status = 0
    try:
        monkey.run()
        print("monkey: no fault", flush=True)
    except Fault as fault:
        folder = monkey.keep_fault(str(fault))
        print("monkey: FAULT: %s\nmonkey: seed %d; the inputs, the screen and the reports are in %s"
              % (fault, monkey.seed, folder), flush=True)
        status = 1
        pid = monkey.program_pid()
        if args.hold > 0 and pid is not None:
            print("monkey: the program (process %s) is kept as it is for %.0f s" % (pid, args.hold),
                  flush=True)
            time.sleep(args.hold)
    except KeyboardInterrupt:
        print("monkey: interrupted")
        status = 130
    finally:
        summary = monkey.summary()
        with open(os.path.join(args.out, "last-run.txt"), "w") as f:
            f.write(summary)
        with open(os.path.join(args.out, "last-inputs.txt"), "w") as f:
            f.write("\n".join(monkey.history) + "\n")
        print(summary, end="")
        monkey.close()
    return status


if __name__ == "__main__":
    sys.exit(main())
