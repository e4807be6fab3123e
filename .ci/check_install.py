#!/usr/bin/env python3
"""Checks the program as a user gets it, from a configured build folder:

- cmake --install into a temporary prefix puts every file in its place;
- the desktop entry is valid (when desktop-file-validate is there);
- both manual pages render without a warning;
- cpack -G DEB gives a package with its fields and the same files, which,
  unpacked in a throwaway root, runs;
- --help, --version and a bad argument give their output and exit status.

Usage: check_install.py BUILD-FOLDER. Prints what fails and exits 1.
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
INSTALLED = [
    "bin/brincaldo",
    "share/man/man6/brincaldo.6",
    "share/man/es/man6/brincaldo.6",
    "share/doc/brincaldo/README.md",
    "share/doc/brincaldo/LICENSE",
    "share/doc/brincaldo/file-format.md",
    "share/applications/brincaldo.desktop",
]
PACKAGE_FIELDS = {
    "Package": "brincaldo",
    "Version": "1.1",
    "Section": "games",
    "Maintainer": "Equipo Brincaldo",
}
BAD_ARGUMENT = "brincaldo: argumento no válido: «--jugar» (prueba «brincaldo --help»)\n"
# Arguments, standard output (or its first line, for --help), standard error, exit status.
COMMAND_LINE = [
    (["--version"], "brincaldo 1.1\n", "", 0),
    (["--help"], "Uso: brincaldo [--help | --version]\n", "", 0),
    (["--jugar"], "", BAD_ARGUMENT, 2),
    (["--help", "--version"], "", "brincaldo: sobra el argumento «--version» (prueba «brincaldo --help»)\n", 2),
]

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def check_tree(prefix, what):
    for relative in INSTALLED:
        if not (prefix / relative).is_file():
            fail(f"{what} lacks {relative}")
    if not (prefix / "bin/brincaldo").stat().st_mode & 0o111:
        fail(f"{what}: bin/brincaldo is not executable")


def check_installed_tree(build):
    with tempfile.TemporaryDirectory() as prefix:
        result = run(["cmake", "--install", str(build), "--prefix", prefix])
        if result.returncode != 0:
            fail("cmake --install: " + result.stderr)
            return
        check_tree(pathlib.Path(prefix), "the install tree")
        if shutil.which("desktop-file-validate"):
            result = run(["desktop-file-validate", str(pathlib.Path(prefix) / INSTALLED[-1])])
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


def check_package(build):
    with tempfile.TemporaryDirectory() as packages:
        result = run(["cpack", "-G", "DEB", "-B", packages], cwd=build)
        debs = list(pathlib.Path(packages).glob("brincaldo_1.1_*.deb"))
        if result.returncode != 0 or len(debs) != 1:
            fail("cpack -G DEB: " + result.stdout + result.stderr)
            return
        deb = str(debs[0])
        for field, value in PACKAGE_FIELDS.items():
            found = run(["dpkg-deb", "-f", deb, field]).stdout.strip()
            if found != value:
                fail(f"the package's {field} is {found!r}, not {value!r}")
        depends = run(["dpkg-deb", "-f", deb, "Depends"]).stdout
        if "libncursesw6" not in depends or "libc6" not in depends:
            fail(f"the package's dependencies, worked out from the binary, lack ncursesw or libc: {depends!r}")
        listing = run(["dpkg-deb", "-c", deb]).stdout
        for relative in INSTALLED:
            if f"./usr/{relative}\n" not in listing:
                fail(f"the package does not list /usr/{relative}")
        with tempfile.TemporaryDirectory() as root:
            result = run(["dpkg", "-x", deb, root])
            if result.returncode != 0:
                fail("dpkg -x: " + result.stderr)
                return
            check_tree(pathlib.Path(root) / "usr", "the unpacked package")
            check_command_line(pathlib.Path(root) / "usr/bin/brincaldo")


def main():
    build = pathlib.Path(sys.argv[1]).resolve()
    check_installed_tree(build)
    check_manual_pages()
    check_package(build)
    print("install, manual pages, package and command line:", "FAILED" if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
