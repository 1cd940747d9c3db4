#!/usr/bin/env python3
"""The manual page documents exactly the sub-commands and options that zefhost's help lists.

Usage: check_manpage.py ZEFHOST MANPAGE
Each sub-command of `zefhost --help` has a section `.SS "zefhost COMMAND ..."` in the page,
and that section has a `.TP` entry for every long option of `zefhost help COMMAND` (--help is
documented once, under OPTIONS). Options the help does not list must not be in the page.
"""
import re
import subprocess
import sys

OPTION = re.compile(r"^ +(?:-[a-zA-Z],)?--([a-z][a-z0-9-]*)")


def help_text(zefhost, *args):
    return subprocess.run([zefhost, *args], capture_output=True, text=True, check=True).stdout


def help_commands(zefhost):
    text = help_text(zefhost, "--help")
    listed = text.split("Subcommands:", 1)[1]
    return [m.group(1) for m in re.finditer(r"^  ([a-z][a-z-]*) ", listed, re.M)]


def help_options(zefhost, command):
    options = set()
    for line in help_text(zefhost, "help", command).splitlines():
        match = OPTION.match(line)
        if match and match.group(1) != "help":
            options.add(match.group(1))
    return options


def page_sections(page):
    """Maps each command of the page to the long options of its .TP entries."""
    sections, current, after_tp = {}, None, False
    for line in page.splitlines():
        heading = re.match(r'^\.SS "zefhost ([a-z-]+)', line)
        if heading:
            current = heading.group(1)
            sections[current] = set()
        elif line.startswith(".SH"):
            current = None
        elif line == ".TP":
            after_tp = True
            continue
        elif after_tp and current is not None:
            sections[current].update(re.findall(r"\\-\\-([a-z][a-z0-9\\-]*)", line.split(" ")[1]))
        after_tp = False
    return {name: {o.replace("\\-", "-") for o in opts} for name, opts in sections.items()}


def main():
    zefhost, manpage = sys.argv[1], sys.argv[2]
    with open(manpage, encoding="utf-8") as f:
        sections = page_sections(f.read())
    faults = []
    commands = help_commands(zefhost)
    for command in commands:
        if command not in sections:
            faults.append(f"the page has no section for 'zefhost {command}'")
            continue
        # `help` takes no option but --help, and has no help page of its own.
        listed = set() if command == "help" else help_options(zefhost, command)
        for option in sorted(listed - sections[command]):
            faults.append(f"the page does not document 'zefhost {command} --{option}'")
        for option in sorted(sections[command] - listed):
            faults.append(f"the page documents 'zefhost {command} --{option}', which the help does not list")
    for command in sorted(set(sections) - set(commands)):
        faults.append(f"the page documents 'zefhost {command}', which the help does not list")
    for fault in faults:
        print(f"{manpage}: {fault}")
    if faults:
        print("Update docs/zefhost.1 (the manual page) to match `zefhost help COMMAND`.")
        return 1
    print(f"{manpage}: {len(commands)} commands documented as the help lists them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
