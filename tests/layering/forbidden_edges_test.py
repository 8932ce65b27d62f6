#!/usr/bin/env python3
"""Each forbidden edge of the layering fails the build: a new file of a
library that includes or calls what its library may not use fails the
library's include check, its compile or its symbol check, with a message
naming the rule and the file and line, however the include or the call is
written, while the same file along an allowed edge builds.

A probe goes through the library's own steps: its include check (the command
the build runs for the library, with the probe as one more of its files), its
compile (the command of one of the library's real files) and its symbol check
(the build's command, with the probe's object as one more of its objects).
One case configures and builds a scratch copy of the repository, to show the
build itself runs the include check of a library with a new file in it.

usage: tests/layering/forbidden_edges_test.py BUILD
"""
import contextlib
import pathlib
import shutil
import subprocess
import tempfile
import unittest

from probes import ROOT, build_from_arguments, in_parallel

BUILD = None
PROBE = "layering-probe.cpp"

# (what the new file does, its library, its text, what the failure names).
FORBIDDEN_INCLUDES = [
    ("a subsystem includes another, in quotes", "source_meetings", '#include "Projects/projectVC.h"\n',
     "a subsystem includes no other subsystem but Core"),
    ("a subsystem includes another, in angle brackets", "source_meetings", "#include <Projects/projectVC.h>\n",
     "<Projects/projectVC.h>: a subsystem includes no other subsystem"),
    ("a subsystem includes another through a macro", "source_meetings",
     '#define OTHER_SCREEN "Projects/projectVC.h"\n#include OTHER_SCREEN\n', "not by a macro"),
    ("a subsystem includes another with #include_next", "source_meetings", "#include_next <Projects/projectVC.h>\n",
     "<Projects/projectVC.h>: a subsystem includes no other subsystem"),
    ("a subsystem includes another with #import", "source_meetings", '#import "Projects/projectVC.h"\n',
     "a subsystem includes no other subsystem"),
    ("a subsystem includes another with the digraph %:", "source_meetings", '%:include "Projects/projectVC.h"\n',
     "a subsystem includes no other subsystem"),
    ("a subsystem includes another on a line continued with a backslash", "source_meetings",
     '#include \\\n    "Projects/projectVC.h"\n', "a subsystem includes no other subsystem"),
    ("a subsystem reaches another by ../", "source_meetings", '#include "../Projects/projectVC.h"\n',
     '"../Projects/projectVC.h": an include never climbs with ".."'),
    ("a subsystem leaves Source/ by ../ and comes back", "source_meetings",
     '#include "../../Source/Projects/projectVC.h"\n', 'an include never climbs with ".."'),
    ("a screen climbs from a layer it sees into one it does not", "source_projects",
     '#include "UI/../Host/Outcome.h"\n', '"UI/../Host/Outcome.h": an include never climbs with ".."'),
    ("a layer's folder leads out of Platform/ into any file", "source_meetings",
     '#include "Foundation/../../Source/Projects/projectVC.h"\n', 'an include never climbs with ".."'),
    ("the angle form climbs out too", "source_meetings", "#include <../../../Source/Projects/projectVC.h>\n",
     '<../../../Source/Projects/projectVC.h>: an include never climbs with ".."'),
    ("a subsystem names another's header by its absolute path", "source_meetings",
     f'#include "{ROOT}/Source/Projects/projectVC.h"\n', "never by an absolute path"),
    ("a layer climbs into another", "ui", '#include "Graphics/../Host/Outcome.h"\n', "never climbs"),
    ("Core includes a subsystem", "source_core", '#include "Meetings/ConferenceVC.h"\n',
     "Core includes no other subsystem"),
    ("Core includes App", "source_core", '#include "App/HomeScreens.h"\n', "Core includes no other subsystem"),
    ("a subsystem includes App", "source_profile", '#include "App/HomeScreens.h"\n', "only main.cpp includes App"),
    ("a screen includes the Host layer", "source_projects", '#include "Host/Driver.h"\n',
     '"Host/Driver.h": Source/Projects does not link Platform/Host'),
    ("App includes the Host layer", "source_app", '#include "Host/Tour.h"\n', "Source/App does not link Platform/Host"),
    ("a subsystem includes a header Core does not offer", "source_profile", '#include "Core/LWDES.h"\n',
     "is not offered by Core"),
    ("a subsystem includes the driver's test access", "source_projects", '#include "UI/DriverAccess.h"\n',
     "the driver's test access is not for the application"),
    ("a subsystem includes a wrapped library", "source_messages", "#include <sqlite3.h>\n",
     "<sqlite3.h> belongs to Platform/Chat"),
    ("Platform includes Source", "fnd", '#include "Core/ZVUser.h"\n', "Platform never includes Source"),
    ("a layer includes one above it", "gfx", '#include "UI/View.h"\n', "Platform/Graphics does not link Platform/UI"),
    ("a layer includes a sibling it does not link", "svc", '#include "Chat/Client.h"\n',
     "Platform/Services does not link Platform/Chat"),
    ("Platform/UI includes curl", "ui", "#include <curl/curl.h>\n", "<curl/curl.h> belongs to Platform/Net"),
    ("Platform/Foundation includes sqlite", "fnd", "#include <sqlite3.h>\n", "<sqlite3.h> belongs to Platform/Chat"),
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
    ("a layer includes the C library it wraps", "chat", "#include <sqlite3.h>\n"),
]
# A wrapped C library's header in a layer that does not wrap it does not even
# compile: (the layer, the header, the layer that wraps it).
FOREIGN_LIBRARY_HEADERS = [
    ("ui", "curl/curl.h", "Platform/Net"),
    ("fnd", "sqlite3.h", "Platform/Chat"),
    ("chat", "cairo.h", "Platform/Graphics"),
    ("host", "sqlite3.h", "Platform/Chat"),
    ("gfx", "nettle/des.h", "Platform/Foundation"),
    ("net", "SDL.h", "Platform/Host"),
]

# Functions of other libraries, declared by hand so that the probe compiles.
MEETINGS_FUNCTION = ("#include <string>\n"
                     "std::string navigationAddress(const std::string& coordinate, const std::string& address);\n"
                     'std::string layeringProbe() { return navigationAddress("", ""); }\n')
WEAK_MEETINGS_FUNCTION = ("#include <string>\n"
                          "std::string navigationAddress(const std::string&, const std::string&) "
                          "__attribute__((weak));\n"
                          "std::string layeringProbe()\n{\n"
                          '    return &navigationAddress ? navigationAddress("", "") : std::string();\n}\n')
LOOKED_UP_MEETINGS_FUNCTION = ("#include <dlfcn.h>\n"
                               "void* layeringProbe()\n{\n"
                               '    return dlsym(RTLD_DEFAULT, "_Z17navigationAddressRKNSt7__cxx1112basic_stringIcSt11'
                               'char_traitsIcESaIcEEES7_");\n}\n')
APP_FUNCTION = "void installScreenOpeners();\nvoid layeringProbe() { installScreenOpeners(); }\n"
CORE_FUNCTION = "void applyNavigationBarLook();\nvoid layeringProbe() { applyNavigationBarLook(); }\n"


def c_function(declaration, call):
    return f'extern "C" {declaration};\nvoid layeringProbe()\n{{\n    {call};\n}}\n'


CURL_CALL = c_function("void* curl_easy_init(void)", "curl_easy_init()")
CAIRO_CALL = c_function("void* cairo_image_surface_create(int, int, int)", "cairo_image_surface_create(0, 1, 1)")
SQLITE_CALL = c_function("const char* sqlite3_libversion(void)", "sqlite3_libversion()")
# (what the new file does, its library, its text, what the failure names).
FORBIDDEN_CALLS = [
    ("a subsystem calls another's function", "source_projects", MEETINGS_FUNCTION,
     "navigationAddress(std::__cxx11::basic_string"),
    ("Core calls App's function", "source_core", APP_FUNCTION, "it is source_app's (Source/App)"),
    ("a subsystem calls curl by hand", "source_projects", CURL_CALL, "calls curl_easy_init"),
    ("a subsystem calls cairo by hand", "source_meetings", CAIRO_CALL, "a C library only Platform/Graphics wraps"),
    ("a subsystem calls sqlite by hand", "source_messages", SQLITE_CALL, "a C library only Platform/Chat wraps"),
    ("a layer calls a library another layer wraps", "ui", SQLITE_CALL, "calls sqlite3_libversion"),
    ("the program's own file calls curl by hand", "lanjing", CURL_CALL, "a C library only Platform/Net wraps"),
    ("a subsystem declares another's function weak", "source_projects", WEAK_MEETINGS_FUNCTION,
     "it is source_meetings's (Source/Meetings)"),
    ("a subsystem looks another's function up at run time", "source_projects", LOOKED_UP_MEETINGS_FUNCTION,
     "calls dlsym: only Platform/Host/DesktopWindow.cpp looks functions up at run time"),
    ("a layer loads a module", "ui", '#include <dlfcn.h>\nvoid* layeringProbe() { return dlopen("x", RTLD_NOW); }\n',
     "calls dlopen: only Platform/Host/DesktopWindow.cpp"),
]
ALLOWED_CALLS = [
    ("a subsystem calls Core's function", "source_projects", CORE_FUNCTION),
    ("App calls a subsystem's function", "source_app", MEETINGS_FUNCTION),
    ("a layer calls the C library it wraps", "chat", SQLITE_CALL),
]


@contextlib.contextmanager
def probe_file(text, side=None):
    """(a new .cpp file holding `text`, the files beside it, a scratch folder);
    with `side` = (suffix, text), a file beside it that `text` names as {side}."""
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        beside = []
        if side:
            suffix, side_text = side
            beside.append(folder / f"layering-probe-side{suffix}")
            beside[-1].write_text(side_text, encoding="utf-8")
            text = text.replace("{side}", beside[-1].name)
        probe = folder / PROBE
        probe.write_text(text, encoding="utf-8")
        yield probe, beside, folder


def built(case):
    """(exit status, output, probe) of building a new file holding `text`
    (and a file beside it) as a file of `library`."""
    library, text, side = case
    with probe_file(text, side) as (probe, beside, _):
        return (*BUILD.build_file(library, probe, beside), probe, beside)


def compiled(case):
    """(exit status, output) of compiling `text` as a file of `library`."""
    library, text = case
    with probe_file(text) as (probe, _, _):
        return BUILD.compile(library, probe)


def symbols_checked(case):
    """(exit status, output) of the symbol check of `library` with the object
    of `text` among its own, or of the compile when that fails."""
    library, text = case
    with probe_file(text) as (probe, _, scratch):
        status, output = BUILD.compile(library, probe, scratch / "probe.o")
        if status != 0:
            return "compile", output
        return BUILD.check_symbols(library, [scratch / "probe.o"])


class ForbiddenEdges(unittest.TestCase):
    def test_each_forbidden_include_fails_the_build_naming_the_rule_and_line(self):
        results = in_parallel(built, [(library, text, None) for _, library, text, _ in FORBIDDEN_INCLUDES])
        for (name, _, text, rule), (status, output, probe, _) in zip(FORBIDDEN_INCLUDES, results):
            with self.subTest(name):
                self.assertNotEqual(status, 0, f"built:\n{text}")
                self.assertIn(rule, output)
                line = text.count("\n") if "#define" in text else 1
                self.assertIn(f"{probe}:{line}: error:", output)

    def test_a_cross_include_hidden_in_another_kind_of_file_fails_the_build(self):
        for suffix, library, hidden in HIDDEN_INCLUDES:
            with self.subTest(suffix):
                status, output, _, beside = built((library, '#include "{side}"\n', (suffix, hidden)))
                self.assertNotEqual(status, 0, f"built through a {suffix} file:\n{hidden}")
                self.assertIn(f"{beside[0]}:1: error: \"Meetings/ConferenceVC.h\"", output)

    def test_allowed_includes_build(self):
        results = in_parallel(built, [(library, text, None) for _, library, text in ALLOWED_INCLUDES])
        for (name, _, _), (status, output, _, _) in zip(ALLOWED_INCLUDES, results):
            with self.subTest(name):
                self.assertEqual(status, 0, output)

    def test_a_wrapped_library_header_compiles_only_in_its_layer(self):
        results = in_parallel(compiled, [(library, f"#include <{header}>\n")
                                         for library, header, _ in FOREIGN_LIBRARY_HEADERS])
        for (library, header, wrapper), (status, output) in zip(FOREIGN_LIBRARY_HEADERS, results):
            with self.subTest(f"{library} includes <{header}>"):
                self.assertNotEqual(status, 0, f"<{header}> compiled in {library}")
                self.assertIn(f"<{header}> is a header of", output)
                self.assertIn(f"only {wrapper}", output)

    def test_each_forbidden_call_fails_the_library_symbol_check(self):
        results = in_parallel(symbols_checked, [(library, text) for _, library, text, _ in FORBIDDEN_CALLS])
        for (name, library, text, named), (status, output) in zip(FORBIDDEN_CALLS, results):
            with self.subTest(name):
                self.assertNotEqual(status, "compile", output)
                self.assertNotEqual(status, 0, f"passed:\n{text}")
                self.assertIn(named, output)
                self.assertRegex(output, rf"{PROBE}:\d+: error: {library} calls ")

    def test_allowed_calls_pass_the_symbol_check(self):
        results = in_parallel(symbols_checked, [(library, text) for _, library, text in ALLOWED_CALLS])
        for (name, _, _), (status, output) in zip(ALLOWED_CALLS, results):
            with self.subTest(name):
                self.assertEqual(status, 0, output)


def scratch_copy(scratch, extra):
    """A copy of this repository made of links, with the files `extra`
    (paths under it -> text) added as real files; the folders holding them are
    real folders, their files copied, so that each file lies in its library."""
    copy = pathlib.Path(scratch) / "repository"
    real = {copy / path for path in extra}
    folders = {parent for path in real for parent in path.parents if copy in parent.parents or parent == copy}

    def mirror(source, target):
        target.mkdir(exist_ok=True)
        for item in source.iterdir():
            if item.name == ".git" or item.name.startswith("build"):
                continue
            if target / item.name in folders and item.is_dir():
                mirror(item, target / item.name)
            elif target in folders and target != copy and item.is_file():
                shutil.copy2(item, target / item.name)
            else:
                (target / item.name).symlink_to(item)

    mirror(ROOT, copy)
    for path, text in extra.items():
        (copy / path).parent.mkdir(parents=True, exist_ok=True)
        (copy / path).write_text(text, encoding="utf-8")
    return copy


def configure_and_build(extra, target=None):
    """(exit status, output) of configuring a scratch copy of this repository
    with `extra` added, then building `target` in it."""
    with tempfile.TemporaryDirectory() as scratch:
        copy = scratch_copy(scratch, extra)
        build = pathlib.Path(scratch) / "build"
        result = subprocess.run([BUILD.cmake, "-S", str(copy), "-B", str(build), "-DLANJING_LIBFUZZER=OFF"],
                                capture_output=True, text=True)
        if result.returncode != 0 or not target:
            return result.returncode, result.stdout + result.stderr
        built = subprocess.run([BUILD.cmake, "--build", str(build), "--target", target],
                               capture_output=True, text=True)
        return built.returncode, built.stdout + built.stderr


class TheBuildItself(unittest.TestCase):
    def test_a_file_outside_every_library_fails_to_configure(self):
        cases = [
            ("a new file at the top of Source/", "Source/helpers.cpp", "Source/helpers.cpp"),
            ("a folder no library is made of", "Source/Extra/extra.cpp", "Source/Extra"),
        ]
        for name, entry, named in cases:
            with self.subTest(name):
                status, output = configure_and_build({entry: '#include "Projects/projectVC.h"\n'})
                self.assertNotEqual(status, 0, output)
                self.assertIn(named, output)
                self.assertIn("holds main.cpp and one folder per", output)

    def test_building_a_library_checks_its_new_file(self):
        probe = f"Source/Meetings/{PROBE}"
        status, output = configure_and_build({probe: '\n#include "Projects/projectVC.h"\n'},
                                             "source_meetings_includes")
        self.assertNotEqual(status, 0, output)
        self.assertIn(f"{probe}:2: error: \"Projects/projectVC.h\": a subsystem includes no other subsystem", output)
        status, output = configure_and_build({probe: '#include "Core/ZVUser.h"\n'}, "source_meetings_includes")
        self.assertEqual(status, 0, output)


if __name__ == "__main__":
    BUILD = build_from_arguments(__doc__)
    unittest.main()
