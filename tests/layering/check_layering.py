#!/usr/bin/env python3
"""Fails when a file under src/<folder>/ includes a header of a folder its library does not
link, directly or through the libraries it links, as src/CMakeLists.txt lists them. Links
belong in that one list: a folder's subsystem.cmake that links another project library is
refused too, since it would hide an arrow from the list.

Usage: check_layering.py SRC_DIR
"""
import pathlib
import re
import sys

SUBSYSTEM = re.compile(r"zef_add_subsystem\(\s*(\w+)((?:\s+[^\s)]+)*)\s*\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/', re.M)
LINK = re.compile(r"target_link_libraries\(([^)]*)\)", re.S)
SOURCES = {".h", ".hpp", ".cpp", ".c", ".inl"}


def declared_links(cmake_lists):
    """Each folder's library and the project libraries it links directly."""
    links = {}
    for name, arguments in SUBSYSTEM.findall(cmake_lists.read_text()):
        words = arguments.split()
        links[name] = {w[len("zef_"):] for w in words if w.startswith("zef_")}
    return links


def reachable(links, folder):
    """The folder itself and every folder its library links, however indirectly."""
    seen, todo = set(), [folder]
    while todo:
        current = todo.pop()
        if current not in seen:
            seen.add(current)
            todo.extend(links.get(current, ()))
    return seen


def problems(src):
    links = declared_links(src / "CMakeLists.txt")
    folders = sorted(p.name for p in src.iterdir() if p.is_dir())
    for folder in folders:
        if folder not in links:
            yield f"src/{folder}/ is not a library of src/CMakeLists.txt"
            continue
        allowed = reachable(links, folder)
        for file in sorted((src / folder).rglob("*")):
            if file.name == "subsystem.cmake":
                for arguments in LINK.findall(file.read_text()):
                    hidden = [w for w in arguments.split() if w.startswith("zef_") and w[4:] in links]
                    for library in hidden:
                        yield (f"{file.relative_to(src.parent)} links {library}: project libraries "
                               "are linked in src/CMakeLists.txt only")
            if file.suffix not in SOURCES:
                continue
            text = file.read_text(errors="replace")
            for match in INCLUDE.finditer(text):
                target = match.group(1)
                if target in links and target not in allowed:
                    line = text.count("\n", 0, match.start()) + 1
                    yield (f"{file.relative_to(src.parent)}:{line} includes {target}/, "
                           f"but zef_{folder} does not link zef_{target}")


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    found = list(problems(pathlib.Path(sys.argv[1])))
    for problem in found:
        print(problem)
    print(f"layering: {len(found)} against the layers" if found else "layering: every include points down")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
