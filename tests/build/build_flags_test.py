#!/usr/bin/env python3
"""The build's options, on fresh configurations of the source tree.

    build_flags_test.py CHECK SOURCE_DIR CMAKE GENERATOR CXX

werror-option: warnings are errors only with SUMVELTA_WERROR=ON; a plain
configuration (a user's, with whatever compiler) leaves them warnings.
release-quiet: the Release flags, warnings as errors, compile the string code
of string_literals.cpp without a warning.
Exit 0 when the check holds, 1 otherwise.
"""

import json
import os
import shlex
import subprocess
import sys
import tempfile


def configure(source, cmake, generator, cxx, build, *options):
    """Configures the source tree into build; returns its compile commands."""
    words = [cmake, "-S", source, "-B", build, "-G", generator, "-DCMAKE_CXX_COMPILER=" + cxx,
             "-DSUMVELTA_TESTS=OFF", "-DSUMVELTA_BENCH=OFF", *options]
    done = subprocess.run(words, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        sys.exit("FAIL: cannot configure (%s):\n%s" % (" ".join(options), done.stdout))
    with open(os.path.join(build, "compile_commands.json")) as f:
        return [shlex.split(entry["command"]) for entry in json.load(f)]


def werror_option(source, cmake, generator, cxx, scratch):
    failures = []
    for options, wanted in (((), False), (("-DSUMVELTA_WERROR=OFF",), False),
                            (("-DSUMVELTA_WERROR=ON",), True)):
        commands = configure(source, cmake, generator, cxx,
                             os.path.join(scratch, "werror-%s" % wanted), *options)
        with_werror = sum("-Werror" in words for words in commands)
        if not commands or with_werror != (len(commands) if wanted else 0):
            failures.append("%s: %d of %d compile commands have -Werror" %
                            (" ".join(options) or "no option", with_werror, len(commands)))
    return failures


def release_quiet(source, cmake, generator, cxx, scratch):
    commands = configure(source, cmake, generator, cxx, os.path.join(scratch, "release"),
                         "-DCMAKE_BUILD_TYPE=Release", "-DSUMVELTA_WERROR=ON")
    # The flags of a library source: language, optimisation, warnings, code
    # generation and definitions, without its own files and include paths.
    flags = [w for w in commands[0][1:] if w.startswith(("-std", "-O", "-W", "-f", "-D"))]
    if "-O3" not in flags or "-Werror" not in flags:
        return ["the Release flags are not -O3 with -Werror: %s" % " ".join(flags)]
    fixture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "string_literals.cpp")
    words = [cxx, *flags, "-c", fixture, "-o", os.path.join(scratch, "string_literals.o")]
    done = subprocess.run(words, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0 or done.stdout:
        return ["%s\n%s" % (" ".join(words), done.stdout)]
    return []


def main():
    check, source, cmake, generator, cxx = sys.argv[1:6]
    run = {"werror-option": werror_option, "release-quiet": release_quiet}[check]
    with tempfile.TemporaryDirectory(prefix="sumvelta-build-") as scratch:
        failures = run(source, cmake, generator, cxx, scratch)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
