#!/usr/bin/env python3
"""Each forbidden edge of the layering fails the build: a new file of a
library that includes or calls what its library may not use does not compile
or does not link, however the include is written, while the same file along
an allowed edge builds.

A probe is written where the library compiles its files from (for Source/,
its staged folder under BUILD/layering, so "../" means what it would mean
there) and compiled with the command of one of the library's real files;
a call is linked with the command of the library's link check.

usage: tests/layering/forbidden_edges_test.py BUILD
"""
import contextlib
import os
import pathlib
import subprocess
import tempfile
import unittest

from probes import SOURCE_FOLDERS, build_from_arguments

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = None

# (what the new file does, its library, its text, what the failure names).
FORBIDDEN_INCLUDES = [
    ("a subsystem includes another, in quotes", "source_meetings", '#include "Projects/projectVC.h"\n',
     "Projects/projectVC.h"),
    ("a subsystem includes another, in angle brackets", "source_meetings", "#include <Projects/projectVC.h>\n",
     "Projects/projectVC.h"),
    ("a subsystem includes another through a macro", "source_meetings",
     '#define OTHER_SCREEN "Projects/projectVC.h"\n#include OTHER_SCREEN\n', "Projects/projectVC.h"),
    ("a subsystem includes another with #include_next", "source_meetings", "#include_next <Projects/projectVC.h>\n",
     "Projects/projectVC.h"),
    ("a subsystem includes another on a line continued with a backslash", "source_meetings",
     '#include \\\n    "Projects/projectVC.h"\n', "Projects/projectVC.h"),
    ("a subsystem reaches another by ../", "source_meetings", '#include "../Projects/projectVC.h"\n',
     "../Projects/projectVC.h"),
    ("a subsystem leaves Source/ by ../ and comes back", "source_meetings",
     '#include "../../Source/Projects/projectVC.h"\n', "../../Source/Projects/projectVC.h"),
    ("Core includes a subsystem", "source_core", '#include "Meetings/ConferenceVC.h"\n', "Meetings/ConferenceVC.h"),
    ("Core includes App", "source_core", '#include "App/HomeScreens.h"\n', "App/HomeScreens.h"),
    ("a subsystem includes App", "source_profile", '#include "App/HomeScreens.h"\n', "App/HomeScreens.h"),
    ("a screen includes the Host layer", "source_projects", '#include "Host/Driver.h"\n', "Host/Driver.h"),
    ("App includes the Host layer", "source_app", '#include "Host/Tour.h"\n', "Host/Tour.h"),
    ("a subsystem includes a wrapped library", "source_messages", "#include <sqlite3.h>\n", "<sqlite3.h>"),
    ("Platform includes Source", "fnd", '#include "Core/ZVUser.h"\n', "Core/ZVUser.h"),
    ("a layer includes one above it", "gfx", '#include "UI/View.h"\n', "UI/View.h"),
    ("a layer includes a sibling it does not link", "svc", '#include "Chat/Client.h"\n', "Chat/Client.h"),
]
# A cross include hidden in a file of the library's own folder with another
# suffix: (the suffix, the library, the hidden file's text), the probe
# including the hidden file by its name.
HIDDEN_INCLUDES = [
    (".inc", "source_projects", '#include "Meetings/ConferenceVC.h"\n'),
    (".hh", "source_projects", '#include "Meetings/ConferenceVC.h"\n'),
]
ALLOWED_INCLUDES = [
    ("a subsystem includes its own folder, Core and Platform", "source_meetings",
     '#include "Meetings/ConferenceVC.h"\n#include "Core/ZVUser.h"\n#include <UI/View.h>\n'),
    ("App includes the subsystems", "source_app", '#include "Projects/projectVC.h"\n#include "Profile/PersonalVC.h"\n'),
    ("a layer includes the ones below it", "ui", '#include "Graphics/Color.h"\n#include "Foundation/Value.h"\n'),
]

# Functions of other libraries, declared by hand so that the probe compiles.
MEETINGS_FUNCTION = ("#include <string>\n"
                     "std::string navigationAddress(const std::string& coordinate, const std::string& address);\n"
                     'std::string layeringProbe() { return navigationAddress("", ""); }\n')
APP_FUNCTION = "void installScreenOpeners();\nvoid layeringProbe() { installScreenOpeners(); }\n"
CORE_FUNCTION = "void applyNavigationBarLook();\nvoid layeringProbe() { applyNavigationBarLook(); }\n"
FORBIDDEN_CALLS = [
    ("a subsystem calls another's function", "source_projects", MEETINGS_FUNCTION, "navigationAddress"),
    ("Core calls App's function", "source_core", APP_FUNCTION, "installScreenOpeners"),
]
ALLOWED_CALLS = [
    ("a subsystem calls Core's function", "source_projects", CORE_FUNCTION),
    ("App calls a subsystem's function", "source_app", MEETINGS_FUNCTION),
]



@contextlib.contextmanager
def probe_file(library, text, side=None):
    """A new .cpp file of `library` holding `text`, removed afterwards; with
    `side` = (suffix, text), a file beside it that `text` names as {side}."""
    with tempfile.TemporaryDirectory() as scratch:
        folder = (BUILD.staged_folder(library, SOURCE_FOLDERS[library])
                  if library in SOURCE_FOLDERS else pathlib.Path(scratch))
        stem = f"layering-probe-{os.getpid()}"
        written = []
        try:
            if side:
                suffix, side_text = side
                written.append(folder / f"{stem}{suffix}")
                written[-1].write_text(side_text, encoding="utf-8")
                text = text.replace("{side}", written[-1].name)
            written.append(folder / f"{stem}.cpp")
            written[-1].write_text(text, encoding="utf-8")
            yield written[-1], pathlib.Path(scratch)
        finally:
            for path in written:
                path.unlink(missing_ok=True)


class ForbiddenEdges(unittest.TestCase):
    def test_each_forbidden_include_fails_to_compile(self):
        for name, library, text, named in FORBIDDEN_INCLUDES:
            with self.subTest(name), probe_file(library, text) as (probe, _):
                status, output = BUILD.compile(library, probe)
                self.assertNotEqual(status, 0, f"compiled:\n{text}")
                self.assertIn(named, output)

    def test_a_cross_include_hidden_in_another_kind_of_file_fails_to_compile(self):
        for suffix, library, hidden in HIDDEN_INCLUDES:
            with self.subTest(suffix), probe_file(library, '#include "{side}"\n', (suffix, hidden)) as (probe, _):
                status, output = BUILD.compile(library, probe)
                self.assertNotEqual(status, 0, f"compiled through a {suffix} file:\n{hidden}")
                self.assertIn("Meetings/ConferenceVC.h", output)

    def test_allowed_includes_compile(self):
        for name, library, text in ALLOWED_INCLUDES:
            with self.subTest(name), probe_file(library, text) as (probe, _):
                status, output = BUILD.compile(library, probe)
                self.assertEqual(status, 0, output)

    def test_each_forbidden_call_fails_to_link(self):
        for name, library, text, function in FORBIDDEN_CALLS:
            with self.subTest(name), probe_file(library, text) as (probe, scratch):
                status, output = BUILD.compile(library, probe, scratch / "probe.o")
                self.assertEqual(status, 0, output)
                status, output = BUILD.link(library, [scratch / "probe.o"], scratch / "probe")
                self.assertNotEqual(status, 0, f"linked:\n{text}")
                self.assertIn("undefined reference", output)
                self.assertIn(function, output)

    def test_allowed_calls_link(self):
        for name, library, text in ALLOWED_CALLS:
            with self.subTest(name), probe_file(library, text) as (probe, scratch):
                status, output = BUILD.compile(library, probe, scratch / "probe.o")
                self.assertEqual(status, 0, output)
                status, output = BUILD.link(library, [scratch / "probe.o"], scratch / "probe")
                self.assertEqual(status, 0, output)


def configure_with_extra(entry, text):
    """(exit status, output) of configuring this repository with `entry` (a
    path under Source/) added, in a scratch copy made of links."""
    with tempfile.TemporaryDirectory() as scratch:
        copy = pathlib.Path(scratch) / "repository"
        copy.mkdir()
        for item in ROOT.iterdir():
            if item.name not in ("Source", ".git") and not item.name.startswith("build"):
                (copy / item.name).symlink_to(item)
        (copy / "Source").mkdir()
        for item in (ROOT / "Source").iterdir():
            (copy / "Source" / item.name).symlink_to(item)
        (copy / "Source" / entry).parent.mkdir(parents=True, exist_ok=True)
        (copy / "Source" / entry).write_text(text, encoding="utf-8")
        result = subprocess.run([BUILD.cmake, "-S", str(copy), "-B", str(pathlib.Path(scratch) / "build"),
                                 "-DLANJING_LIBFUZZER=OFF"], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


class SourceFolders(unittest.TestCase):
    def test_a_file_outside_every_library_fails_to_configure(self):
        cases = [
            ("a new file at the top of Source/", "helpers.cpp", "Source/helpers.cpp"),
            ("a folder no library is made of", "Extra/extra.cpp", "Source/Extra"),
        ]
        for name, entry, named in cases:
            with self.subTest(name):
                status, output = configure_with_extra(entry, '#include "Projects/projectVC.h"\n')
                self.assertNotEqual(status, 0, output)
                self.assertIn(named, output)
                self.assertIn("holds main.cpp and one folder per", output)


if __name__ == "__main__":
    BUILD = build_from_arguments(__doc__)
    unittest.main()
