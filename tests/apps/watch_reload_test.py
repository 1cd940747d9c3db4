#!/usr/bin/env python3
"""A watched run of a copy of the demo's source tree, driven as a developer would drive it.

Usage: watch_reload_test.py ZEFHOST DEMO_SOURCE WORK_DIR
An edit of a script reaches the running game after a soft restart (the time from the write to
the new world's first line is printed); a script that does not compile, then a template that
does not read, are refused with one warning naming the file (and line) while the last good
world keeps running; mending them restarts the content with the mended text.
"""
import os
import queue
import shutil
import subprocess
import sys
import threading
import time

GREETING = "packages/lua/scripts/demo.greeting.lua"
TEMPLATE = "packages/lua/screens/start.template.json"


class WatchedRun:
    def __init__(self, zefhost, source, data):
        self.process = subprocess.Popen(
            [zefhost, "run", source, "--watch", "--data", data, "--", "--play"],
            stderr=subprocess.STDOUT, stdout=subprocess.PIPE, text=True, errors="replace")
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))

    def wait_for(self, *parts, timeout=10.0):
        """The first new line holding every part; fails the test after `timeout` seconds."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                line = self.lines.get(timeout=max(0.0, end - time.monotonic()))
            except queue.Empty:
                break
            self.seen.append(line)
            if all(part in line for part in parts):
                return line
        fail(f"no line with {parts} within {timeout} s; the run said:\n" + "\n".join(self.seen[-20:]))

    def lines_for(self, seconds):
        """Every line logged in the next `seconds` seconds."""
        got, end = [], time.monotonic() + seconds
        while time.monotonic() < end:
            try:
                got.append(self.lines.get(timeout=max(0.0, end - time.monotonic())))
            except queue.Empty:
                pass
        self.seen.extend(got)
        return got

    def stop(self):
        self.process.kill()
        self.process.wait()


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def replace_in(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if old not in text:
        fail(f"{path} has no '{old}'")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new))


def main():
    zefhost, demo, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    source = os.path.join(work, "game")
    shutil.copytree(demo, source)
    greeting = os.path.join(source, GREETING)
    template = os.path.join(source, TEMPLATE)
    run = WatchedRun(zefhost, source, os.path.join(work, "data"))
    try:
        run.wait_for("Application loaded", "says hello")

        written = time.monotonic()
        replace_in(greeting, "says hello", "says hello from the watch")
        run.wait_for("[Watch] " + GREETING + " changed")
        run.wait_for("Application loaded", "says hello from the watch")
        print(f"reload: {1000 * (time.monotonic() - written):.0f} ms from the write to the new world's first line")

        breaks = [(greeting, "return", "return = =", GREETING + ":"),
                  (template, '"name"', '"name" "', TEMPLATE + ":")]
        for path, old, new, named in breaks:
            replace_in(path, old, new)
            run.wait_for("Warning: [Watch] " + named, "the last good content keeps running")
            os.utime(path)  # saved again, still broken: said once, no restart
            later = run.lines_for(1.0)
            if any("[Watch]" in line or "RestartGame" in line for line in later):
                fail(f"a broken {named} was reported again or restarted the content: {later}")
            replace_in(path, new, old)
            run.wait_for("Application loaded", "says hello from the watch")
        print("watch: an edit reloads, a broken script or template keeps the last good world, a mend reloads")
    finally:
        run.stop()


if __name__ == "__main__":
    main()
