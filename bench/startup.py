#!/usr/bin/env python3
"""What one start of the program costs, side by side with a C++ hello world.

    bench/startup.py [--reps N] [--idle-ms MS] [--size COLSxROWS] [PROGRAM ...]

PROGRAM defaults to build/sumvelta; give several (an older build beside a
newer one) to compare them in the same run. The C++ compiler builds a hello
world (iostream, nothing else) and the measuring probe (startup_probe.cpp)
into a scratch directory. Then, N times over, interleaved so that a change
in the machine's load hits every program alike:

  batch   `--version` and `--run METHOD examples/METHOD.in` for every
          example, each in a scratch directory, against the hello: CPU time
          (user + system) and page faults (minor + major) of the whole
          process, as the kernel accounts them when it has ended;
  desktop the desktop on a pseudo-terminal of 80 x 25 (or --size): the time
          from the fork to the read that brings the end of its first frame (the
          frame's closing synchronized-output mark, SUMVELTA_SYNC=1), and the
          resident set after it has been idle for a while. The hello's time
          to its output on the same terminal is the floor of this measure.

Medians are shown, with the targets: `--run` at most 1.5 times the hello's
CPU and 160 page faults, the first frame (at 80 x 25) within 5 ms, idle RSS
at most 6 MB (MiB). Run it by hand on a quiet machine; it is not a test.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

HELLO = '#include <iostream>\nint main() { std::cout << "hello, world" << std::endl; }\n'
FRAME_END = r"\e[?2026l"

CPU_RATIO = 1.5
MAX_FAULTS = 160
MAX_FRAME_MS = 5.0
MAX_RSS_MB = 6.0


def build_tools(scratch):
    cxx = os.environ.get("CXX", "c++")
    hello = os.path.join(scratch, "hello")
    probe = os.path.join(scratch, "startup_probe")
    with open(hello + ".cpp", "w") as f:
        f.write(HELLO)
    for source, out in ((hello + ".cpp", hello), (os.path.join(HERE, "startup_probe.cpp"), probe)):
        subprocess.run([cxx, "-std=c++20", "-O2", "-o", out, source], check=True)
    return hello, probe


def fields(text):
    return {k: int(v) for k, v in re.findall(r"(\w+)=(-?\d+)", text)}


def probe_run(probe, argv, cwd, env):
    out = subprocess.run([probe, "run"] + argv, cwd=cwd, env=env, capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit("startup.py: %s failed: %s" % (" ".join(argv), out.stderr.strip()))
    return fields(out.stdout)


def probe_frame(probe, size, argv, marker, idle_ms, cwd, env):
    out = subprocess.run([probe, "frame", str(size[0]), str(size[1]), marker, str(idle_ms)] + argv,
                         cwd=cwd, env=env, capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit("startup.py: %s: %s" % (" ".join(argv), out.stderr.strip()))
    return fields(out.stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("programs", nargs="*", default=[os.path.join(ROOT, "build", "sumvelta")])
    parser.add_argument("--reps", type=int, default=11)
    parser.add_argument("--idle-ms", type=int, default=500)
    parser.add_argument("--size", default="80x25")
    args = parser.parse_args()
    try:
        size = tuple(int(n) for n in args.size.lower().split("x"))
        assert len(size) == 2 and size[0] > 0 and size[1] > 0
    except (ValueError, AssertionError):
        sys.exit("startup.py: --size is COLSxROWS, as 80x25")
    programs = [os.path.abspath(p) for p in args.programs]
    for p in programs:
        if not os.access(p, os.X_OK):
            sys.exit("startup.py: %s is not a program (build it first)" % p)

    examples = sorted(f[:-3] for f in os.listdir(os.path.join(ROOT, "examples"))
                      if f.endswith(".in"))
    cases = [("--version", ["--version"])] + [
        ("--run " + m, ["--run", m, os.path.join(ROOT, "examples", m + ".in")]) for m in examples]

    scratch = tempfile.mkdtemp(prefix="sumvelta-startup-")
    try:
        hello, probe = build_tools(scratch)
        work = os.path.join(scratch, "work")
        os.mkdir(work)
        env = dict(os.environ, TERM="xterm-256color", SUMVELTA_SYNC="1")
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)

        batch = {}  # (label, case) -> list of results
        frames = {}  # label -> list of results
        for _ in range(args.reps):
            for name, argv in cases:
                batch.setdefault(("hello", name), []).append(probe_run(probe, [hello], work, env))
                for p in programs:
                    batch.setdefault((p, name), []).append(probe_run(probe, [p] + argv, work, env))
            frames.setdefault("hello", []).append(
                probe_frame(probe, size, [hello], "hello, world", 0, work, env))
            for p in programs:
                frames.setdefault(p, []).append(
                    probe_frame(probe, size, [p], FRAME_END, args.idle_ms, work, env))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    def med(results, key):
        return statistics.median(r[key] for r in results)

    labels = ["hello"] + programs
    short = {p: os.path.relpath(p, ROOT) if p.startswith(ROOT) else p for p in programs}
    short["hello"] = "hello"
    width = max(16, *(len(short[l]) for l in labels)) + 2

    print("Batch: median of %d interleaved runs, CPU ms / page faults" % args.reps)
    print("%-22s" % "" + "".join("%*s" % (width, short[l]) for l in labels))
    for name, _ in cases:
        row = "%-22s" % name
        for l in labels:
            r = batch[(l, name)]
            row += "%*s" % (width, "%.2f / %d" % (med(r, "cpu_us") / 1000, med(r, "faults")))
        print(row)
    hello_cpu = statistics.median(r["cpu_us"] for name, _ in cases for r in batch[("hello", name)])

    print("\nDesktop at %d x %d: median of %d, first frame ms / idle RSS MB" %
          (size[0], size[1], args.reps))
    for l in labels:
        r = frames[l]
        rss = "-" if l == "hello" else "%.1f" % (med(r, "rss_kb") / 1024)
        print("  %-*s %.2f / %s" % (width, short[l], med(r, "frame_us") / 1000, rss))

    print("\nTargets (hello CPU %.2f ms):" % (hello_cpu / 1000))
    for p in programs:
        runs = [c for c in cases if c[0].startswith("--run")]
        worst_cpu = max(med(batch[(p, n)], "cpu_us") for n, _ in runs)
        worst_faults = max(med(batch[(p, n)], "faults") for n, _ in runs)
        frame = med(frames[p], "frame_us") / 1000
        rss = med(frames[p], "rss_kb") / 1024
        checks = [
            ("--run CPU %.2fx hello" % (worst_cpu / hello_cpu), worst_cpu <= CPU_RATIO * hello_cpu),
            ("--run faults %d" % worst_faults, worst_faults <= MAX_FAULTS),
            ("first frame %.2f ms" % frame, frame <= MAX_FRAME_MS),
            ("idle RSS %.1f MB" % rss, rss <= MAX_RSS_MB),
        ]
        print("  %s: %s" % (short[p], ", ".join(
            "%s %s" % (text, "ok" if good else "MISSED") for text, good in checks)))


if __name__ == "__main__":
    main()
