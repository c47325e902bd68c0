#!/usr/bin/env python3
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
"""Runs the commands of docs/TUTORIAL.md and checks what each prints.

    tutorial_check.py TAVO TUTORIAL.md

The commands are the lines starting with "$ " in the page's ```console
blocks; the lines after a command, up to the next command or the block's
end, are what it prints (stdout and stderr together). They run in order in
one shell, with HOME an empty scratch folder and TAVO (as "tavo") first on
the PATH. A shown line "..." stands for any number of lines, a shown line
ending in "..." for any line that starts with the text before it. Every
command must end with status 0.
"""

import os
import re
import shlex
import subprocess
import sys
import tempfile


def steps_of(page):
    """The (line number, command, shown lines) of the page, in order."""
    steps, in_block = [], False
    for number, line in enumerate(page.splitlines(), 1):
        if line.startswith("```"):
            in_block = line.strip() == "```console"
            continue
        if not in_block:
            continue
        if line.startswith("$ "):
            steps.append((number, line[2:], []))
        elif steps:
            steps[-1][2].append(line.rstrip())
        else:
            raise SystemExit(f"line {number}: output before any command")
    return steps


def matches(shown, actual):
    pattern = ""
    for line in shown:
        if line == "...":
            pattern += r"(?:[^\n]*\n)*?"
        elif line.endswith("..."):
            pattern += re.escape(line[:-3]) + r"[^\n]*\n"
        else:
            pattern += re.escape(line) + r"\n"
    return re.fullmatch(pattern, actual) is not None


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: tutorial_check.py TAVO TUTORIAL.md")
    tavo, page_path = os.path.abspath(sys.argv[1]), sys.argv[2]
    with open(page_path, encoding="utf-8") as f:
        steps = steps_of(f.read())
    if not steps:
        raise SystemExit(f"{page_path}: no commands")
    with tempfile.TemporaryDirectory(prefix="tavo-tutorial-") as scratch:
        home, tools, results = (os.path.join(scratch, d) for d in ("home", "bin", "results"))
        for d in (home, tools, results):
            os.mkdir(d)
        os.symlink(tavo, os.path.join(tools, "tavo"))
        script = ["set -u", "cd ~"]
        for k, (_, command, _) in enumerate(steps):
            out = shlex.quote(os.path.join(results, f"{k}.out"))
            script.append(f"{{ {command}\n}} >{out} 2>&1 </dev/null; echo $? >{out}.status")
        env = {k: v for k, v in os.environ.items() if not k.startswith("TAVO_")}
        env.update(HOME=home, PATH=tools + os.pathsep + env.get("PATH", "/usr/bin:/bin"), LC_ALL="C")
        subprocess.run(["bash", "-c", "\n".join(script)], env=env, check=True, timeout=600)
        failures = 0
        for k, (number, command, shown) in enumerate(steps):
            out = os.path.join(results, f"{k}.out")
            with open(out, encoding="utf-8", errors="replace") as f:
                actual = f.read()
            with open(out + ".status") as f:
                status = int(f.read())
            if actual and not actual.endswith("\n"):
                actual += "\n"
            actual = "\n".join(line.rstrip() for line in actual.split("\n"))
            if status != 0 or not matches(shown, actual):
                failures += 1
                print(f"{page_path}:{number}: $ {command}\n  status {status}\n  shown:\n" +
                      "".join(f"    {line}\n" for line in shown) + "  printed:\n" +
                      "".join(f"    {line}\n" for line in actual.splitlines()))
        if failures:
            raise SystemExit(f"{failures} of {len(steps)} commands of the tutorial print other than the page shows")
        print(f"{len(steps)} commands of the tutorial print what the page shows")


if __name__ == "__main__":
    main()
