#!/usr/bin/env python3
"""A profiled run of a fixture whose frames spend most of their time in one slow function.

Usage: profile_test.py ZEFHOST FIXTURE WORK_DIR
The profile is in the collapsed-stack form (every line "frame;frame;... COUNT"), its heaviest
script stack ends in the slow function, and the run ends with a frame-time summary.
"""
import os
import re
import shutil
import subprocess
import sys


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def main():
    zefhost, fixture, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    profile = os.path.join(work, "profile.folded")
    run = subprocess.run([zefhost, "run", fixture, "--strict", "--data", os.path.join(work, "data"),
                          "--profile", profile], capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"the run ended with {run.returncode}: {run.stderr[-500:]}")
    summary = re.search(r"--profile: (\d+) frames: median [\d.]+ ms, 95th percentile [\d.]+ ms, "
                        r"worst [\d.]+ ms \(frame \d+, most of it (\w+) [\d.]+ ms\)", run.stderr)
    if not summary or int(summary.group(1)) != 30:
        fail("no frame-time summary of 30 frames: " + run.stderr[-300:])

    stacks = {}
    with open(profile, encoding="utf-8") as f:
        for line in f:
            stack, _, count = line.rstrip("\n").rpartition(" ")
            if not stack or not count.isdigit():
                fail(f"not a collapsed-stack line: {line!r}")
            stacks[stack] = int(count)
    scripts = {stack: count for stack, count in stacks.items() if stack.startswith("frame;scripts;")}
    if not scripts:
        fail(f"no script stack in the profile: {stacks}")
    heaviest = max(scripts, key=scripts.get)
    if not heaviest.split(";")[-1].endswith("slowSpin"):
        fail(f"the heaviest stack is not the slow function's: {heaviest} ({scripts})")
    share = scripts[heaviest] / sum(stacks.values())
    if share < 0.5:
        fail(f"the slow function has only {share:.0%} of the time")
    print(f"profile: {heaviest} holds {share:.0%} of the time; summary: {summary.group(0)}")


if __name__ == "__main__":
    main()
