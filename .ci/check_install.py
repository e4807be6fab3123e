#!/usr/bin/env python3
"""Checks the program as a user gets it, from two configured build folders:

- cmake --install of the first into a temporary prefix puts every file in its
  place and no other, and the installed README's links reach their files;
- the desktop entry is valid (when desktop-file-validate is there);
- both manual pages render without a warning;
- cpack -G DEB in the second gives a package with its fields (the maintainer
  the folder was configured with) and its files, the program in /usr/games,
  the manual pages and changelog compressed as gzip -9n does; unpacked in a
  throwaway root, it runs;
- lintian -EviIL +pedantic finds nothing in the package but the tags the
  docs/packaging.md explains;
- --help, --version and a bad argument give their output and exit status.

Usage: check_install.py INSTALL-BUILD-FOLDER PACKAGE-BUILD-FOLDER.
Prints what fails and exits 1.
"""
import gzip
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOC = "share/doc/brincaldo"
# Below the prefix, in both the install tree and the package.
COMMON = {
    "share/man/man6/brincaldo.6.gz",
    "share/man/es/man6/brincaldo.6.gz",
    f"{DOC}/README.md",
    f"{DOC}/docs/file-format.md",
    f"{DOC}/docs/screen.svg",
    f"{DOC}/docs/screen.txt",
    f"{DOC}/docs/web-page.png",
    f"{DOC}/docs/web-page.md",
    f"{DOC}/docs/packaging.md",
    f"{DOC}/docs/performance.md",
    f"{DOC}/docs/contributing.md",
    f"{DOC}/docs/architecture.md",
    "share/applications/brincaldo.desktop",
    "share/icons/hicolor/scalable/apps/brincaldo.svg",
    "share/icons/hicolor/64x64/apps/brincaldo.png",
}
INSTALLED = COMMON | {"bin/brincaldo", f"{DOC}/LICENSE"}
PACKAGED = COMMON | {
    "games/brincaldo",
    f"{DOC}/copyright",
    f"{DOC}/changelog.gz",
    "share/lintian/overrides/brincaldo",
}
COMPRESSED = ["share/man/man6/brincaldo.6.gz", "share/man/es/man6/brincaldo.6.gz", f"{DOC}/changelog.gz"]
PACKAGE_FIELDS = {"Package": "brincaldo", "Version": "1.1", "Section": "games"}
# The lintian tags docs/packaging.md explains, none today.
EXPLAINED_LINTIAN_TAGS = set()
BAD_ARGUMENT = "brincaldo: argumento no válido: «--jugar» (prueba «brincaldo --help»)\n"
# Arguments, standard output (or its first line, for --help), standard error, exit status.
COMMAND_LINE = [
    (["--version"], "brincaldo 1.1\n", "", 0),
    (["--help"], "Uso: brincaldo [--no-mouse | --help | --version]\n", "", 0),
    (["--jugar"], "", BAD_ARGUMENT, 2),
    (["--help", "--version"], "", "brincaldo: sobra el argumento «--version» (prueba «brincaldo --help»)\n", 2),
]

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def files_below(folder):
    return {str(path.relative_to(folder)) for path in folder.rglob("*") if not path.is_dir()}


def check_tree(prefix, expected, program, what):
    found = files_below(prefix)
    for relative in sorted(expected - found):
        fail(f"{what} lacks {relative}")
    for relative in sorted(found - expected):
        fail(f"{what} has {relative}, which no install should put there")
    if (prefix / program).is_file() and not (prefix / program).stat().st_mode & 0o111:
        fail(f"{what}: {program} is not executable")
    readme = prefix / DOC / "README.md"
    if readme.is_file():
        for link in re.findall(r"\]\(([^)#]+)\)", readme.read_text()):
            if "://" not in link and not (readme.parent / link).is_file():
                fail(f"{what}: the README links to {link}, which is not installed beside it")


def check_installed_tree(build):
    with tempfile.TemporaryDirectory() as folder:
        prefix = pathlib.Path(folder)
        result = run(["cmake", "--install", str(build), "--prefix", str(prefix)])
        if result.returncode != 0:
            fail("cmake --install: " + result.stderr)
            return
        check_tree(prefix, INSTALLED, "bin/brincaldo", "the install tree")
        if shutil.which("desktop-file-validate"):
            result = run(["desktop-file-validate", str(prefix / "share/applications/brincaldo.desktop")])
            if result.returncode != 0 or result.stdout or result.stderr:
                fail("the desktop entry: " + result.stdout + result.stderr)


def check_manual_pages():
    for page in ["man/brincaldo.6", "man/es/brincaldo.6"]:
        result = run(["groff", "-man", "-Tutf8", "-ww", "-z", str(ROOT / page)])
        if result.returncode != 0 or result.stderr:
            fail(f"{page} renders with warnings:\n{result.stderr}")


def check_command_line(program):
    for arguments, output, error, status in COMMAND_LINE:
        result = subprocess.run([str(program)] + arguments, capture_output=True, stdin=subprocess.DEVNULL)
        out, err = result.stdout.decode("utf-8"), result.stderr.decode("utf-8")
        if arguments == ["--help"]:
            out = out[: len(output)]
        if (out, err, result.returncode) != (output, error, status):
            fail(f"brincaldo {' '.join(arguments)}: {out!r} {err!r} {result.returncode}, "
                 f"expected {output!r} {error!r} {status}")


def configured_maintainer(build):
    cache = (build / "CMakeCache.txt").read_text()
    return re.search(r"^BRINCALDO_MAINTAINER:STRING=(.*)$", cache, re.MULTILINE).group(1)


def check_compressed(path, relative):
    """gzip -9n: no file name (flag 0x08), no time, the best compression (extra flags 2)."""
    header = path.read_bytes()[:10]
    if header[:2] != b"\x1f\x8b" or header[3] & 0x08 or header[4:8] != bytes(4) or header[8] != 2:
        fail(f"the package's {relative} is not compressed as gzip -9n does: header {header.hex()}")


def check_unpacked(usr, maintainer):
    check_tree(usr, PACKAGED, "games/brincaldo", "the unpacked package")
    for relative in COMPRESSED:
        if (usr / relative).is_file():
            check_compressed(usr / relative, relative)
    changelog = usr / DOC / "changelog.gz"
    if changelog.is_file():
        text = gzip.decompress(changelog.read_bytes()).decode("utf-8")
        if not text.startswith("brincaldo (1.1) ") or f"\n -- {maintainer}  " not in text:
            fail(f"the changelog's first entry is not version 1.1 signed by {maintainer!r}:\n{text}")
    if (usr / "games/brincaldo").is_file():
        check_command_line(usr / "games/brincaldo")


def lintian_tags(deb):
    result = run(["lintian", "-EviIL", "+pedantic", "--fail-on", "none", deb])
    if result.returncode != 0:
        fail("lintian: " + result.stderr)
    # A tag's line: its kind's letter, the package and the tag's name.
    return re.findall(r"^[A-MO-Z]: brincaldo[^:]*: (\S+.*)$", result.stdout, re.MULTILINE)


def check_lintian(deb):
    for line in lintian_tags(deb):
        if line.split()[0] not in EXPLAINED_LINTIAN_TAGS:
            fail(f"lintian: {line} (mend it, or explain it in docs/packaging.md and add it to EXPLAINED_LINTIAN_TAGS)")


def check_package(build):
    with tempfile.TemporaryDirectory() as packages:
        result = run(["cpack", "-G", "DEB", "-B", packages], cwd=build)
        debs = list(pathlib.Path(packages).glob("brincaldo_1.1_*.deb"))
        if result.returncode != 0 or len(debs) != 1:
            fail("cpack -G DEB: " + result.stdout + result.stderr)
            return
        deb = str(debs[0])
        maintainer = configured_maintainer(build)
        for field, value in (PACKAGE_FIELDS | {"Maintainer": maintainer}).items():
            found = run(["dpkg-deb", "-f", deb, field]).stdout.strip()
            if found != value:
                fail(f"the package's {field} is {found!r}, not {value!r}")
        depends = run(["dpkg-deb", "-f", deb, "Depends"]).stdout
        if "libncursesw6" not in depends or "libc6" not in depends:
            fail(f"the package's dependencies, worked out from the binary, lack ncursesw or libc: {depends!r}")
        with tempfile.TemporaryDirectory() as root:
            result = run(["dpkg", "-x", deb, root])
            if result.returncode != 0:
                fail("dpkg -x: " + result.stderr)
                return
            check_unpacked(pathlib.Path(root) / "usr", maintainer)
        check_lintian(deb)


def main():
    install_build, package_build = (pathlib.Path(folder).resolve() for folder in sys.argv[1:3])
    check_installed_tree(install_build)
    check_manual_pages()
    check_package(package_build)
    print("install, manual pages, package, lintian and command line:", "FAILED" if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
