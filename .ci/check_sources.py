#!/usr/bin/env python3
"""Checks the program's sources for what the compiler cannot see.

- Layers: an include may only go down the layers
  platform <- console <- console/widgets <- game <- shell.
- Realisations: only the headers directly in platform/ are for the layers
  above and for every realisation; a realisation's own headers
  (platform/terminal/, platform/web/ ...), and those of the files' shared
  realisation (platform/posix/), are for that folder alone.
- Texts: a string or character literal holding a character outside ASCII must
  be written with the _cp suffix, which stores it as code page 437; without it
  the UTF-8 bytes would show as two wrong cells.

Prints each fault as file:line: message and exits 1 when there is any.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LAYERS = ["platform", "console", "console/widgets", "game", "shell"]
SOURCE_FOLDERS = LAYERS  # tests, tools and benchmarks may use any layer and any text
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(relative_path):
    """The deepest layer folder that holds the path, or None."""
    best = None
    for index, folder in enumerate(LAYERS):
        if relative_path == folder or relative_path.startswith(folder + "/"):
            if best is None or len(folder) > len(LAYERS[best]):
                best = index
    return best


def program_sources():
    for folder in SOURCE_FOLDERS:
        for path in sorted((ROOT / folder).glob("*")):
            if path.suffix in (".h", ".cpp") and path.is_file():
                yield path
    for sub in sorted(path for path in (ROOT / "platform").iterdir() if path.is_dir()):  # each realisation
        for path in sorted(sub.glob("*")):
            if path.suffix in (".h", ".cpp"):
                yield path


def realisation_of(relative_path):
    """The realisation folder (platform/NAME) that holds the path, or None."""
    parts = relative_path.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 and parts[0] == "platform" else None


def check_includes(path, lines):
    relative = str(path.relative_to(ROOT))
    own_layer, own_realisation = layer_of(relative), realisation_of(relative)
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        included = match.group(1)
        layer = layer_of(included.rsplit("/", 1)[0])
        if layer is not None and layer > own_layer:
            yield number, f'includes "{included}" from a higher layer ({LAYERS[layer]})'
        realisation = realisation_of(included)
        if realisation is not None and realisation != own_realisation:
            yield number, f'includes "{included}", which is {realisation}\'s own'


def is_digit_separator(text, i):
    """A quote inside a number, as in 1'000'000."""
    start = i
    while start > 0 and (text[start - 1].isalnum() or text[start - 1] in "'."):
        start -= 1
    return start < i and text[start].isdigit()


def literals(text):
    """Yields (line, literal body, text right after it) for each string and character literal."""
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c == "'" and is_digit_separator(text, i):
            i += 1
        elif c in "\"'":
            start, i = i, i + 1
            while i < n and text[i] != c:
                i += 2 if text[i] == "\\" else 1
            yield line, text[start + 1 : i], text[i + 1 : i + 4]
            i += 1
        else:
            i += 1


def check_texts(text):
    for line, body, after in literals(text):
        if any(ord(ch) > 127 for ch in body) and not after.startswith("_cp"):
            yield line, f"a text outside ASCII without _cp: {body[:40]!r}"


def main():
    faults = []
    for path in program_sources():
        text = path.read_text(encoding="utf-8")
        relative = path.relative_to(ROOT)
        for number, message in check_includes(path, text.splitlines()):
            faults.append(f"{relative}:{number}: {message}")
        for number, message in check_texts(text):
            faults.append(f"{relative}:{number}: {message}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
