#!/usr/bin/env python3
"""scripts/check-includes on small made-up repositories and build graphs: each
fault it must report at its file and line, and a tree it must pass."""
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-includes"

# Each library: its place and the libraries it links.
LIBRARIES = {
    "fnd": ("Platform/Foundation", []),
    "gfx": ("Platform/Graphics", ["fnd"]),
    "net": ("Platform/Net", ["gfx"]),
    "ui": ("Platform/UI", ["gfx"]),
    "svc": ("Platform/Services", ["fnd"]),
    "source_core": ("Source/Core", ["fnd", "gfx", "net", "ui", "svc"]),
    "source_projects": ("Source/Projects", ["source_core"]),
    "source_meetings": ("Source/Meetings", ["source_core"]),
    "source_profile": ("Source/Profile", ["source_core"]),
    "source_app": ("Source/App", ["source_projects", "source_meetings", "source_profile"]),
    "lanjing": ("Source/main.cpp", ["source_app"]),
}

# A tree that follows every rule; each case adds one file to it.
CLEAN_TREE = {
    "Platform/Foundation/Value.h": "#pragma once\n#include <string>\n",
    "Platform/Graphics/Image.h": '#include "Foundation/Value.h"\n',
    "Platform/Graphics/Canvas.cpp": "#include <cairo.h>\n#include <stb/stb_image.h>\n",
    "Platform/Net/Http.cpp": '#include <x86_64-linux-gnu/curl/curl.h>\n#include "curl/easy.h"\n',
    "Platform/UI/View.h": '#include "Foundation/Value.h"\n#include "Graphics/Image.h"\n',
    "Platform/UI/DriverAccess.h": '#include "UI/View.h"\n',
    "Platform/Services/Push.h": '#include "Foundation/Value.h"\n',
    "Source/Core/offers.txt": "# offered\nZVUser.h\n",
    "Source/Core/ZVUser.h": '#include "UI/View.h"\n',
    "Source/Core/LWDES.h": "#pragma once\n",
    "Source/Core/Parts/look.h": "#pragma once\n",
    "Source/Core/loginVC.cpp": '#include "Core/LWDES.h"\n#include "ZVUser.h"\n',
    "Source/Projects/offers.txt": "projectVC.h\n",
    "Source/Projects/projectVC.h": '#include "Core/ZVUser.h"\n#include <Core/ZVUser.h>\n',
    "Source/Projects/Cells/cell.h": "#pragma once\n",
    "Source/Meetings/offers.txt": "Arrange/step.h\n",
    "Source/Meetings/Arrange/step.h": '#include "Core/ZVUser.h"\n#include "Arrange/other.h"\n',
    "Source/Meetings/Arrange/other.h": "#pragma once\n",
    "Source/App/offers.txt": "HomeScreens.h\n",
    "Source/App/HomeScreens.h": '#include "Projects/projectVC.h"\n#include <Meetings/Arrange/step.h>\n',
    "Source/main.cpp": '#include "App/HomeScreens.h"\n#include "Core/ZVUser.h"\n',
}


def run_checker(files, *arguments, links=None):
    """(exit status, output) of the checker over `files`, with `links` (path
    -> the file of Source/ it leads to) made symbolic links."""
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text, encoding="utf-8")
        for name, leads_to in (links or {}).items():
            (root / name).symlink_to(root / "Source" / leads_to)
        graph = {"root": str(root), "include_roots": ["Source", "Platform"],
                 "libraries": {name: {"place": place, "links": links} for name, (place, links) in LIBRARIES.items()}}
        (root / "graph.json").write_text(json.dumps(graph), encoding="utf-8")
        result = subprocess.run([sys.executable, str(CHECKER), str(root / "graph.json"), *arguments],
                                capture_output=True, text=True, cwd=root)
        return result.returncode, result.stdout


class CheckIncludes(unittest.TestCase):
    def test_clean_tree_passes(self):
        status, output = run_checker(CLEAN_TREE)
        self.assertEqual(status, 0, output)

    def test_each_fault_is_reported_at_its_line(self):
        cases = [
            ("core includes a subsystem", "Source/Core/a.cpp", '#include "Projects/projectVC.h"\n',
             'Source/Core/a.cpp:1: error: "Projects/projectVC.h": Core includes no other subsystem'),
            ("core includes app", "Source/Core/a.cpp", '\n#include "App/HomeScreens.h"\n',
             'Source/Core/a.cpp:2: error: "App/HomeScreens.h": Core includes no other subsystem'),
            ("core reaches up by a relative path", "Source/Core/a.cpp", '#include "../Projects/projectVC.h"\n',
             'Source/Core/a.cpp:1: error: "../Projects/projectVC.h": an include never climbs with ".."'),
            ("a subsystem includes app", "Source/Profile/p.cpp", '#include "App/HomeScreens.h"\n',
             'Source/Profile/p.cpp:1: error: "App/HomeScreens.h": only main.cpp includes App'),
            ("header not offered", "Source/Profile/p.cpp", '#include "Core/LWDES.h"\n',
             'Source/Profile/p.cpp:1: error: "Core/LWDES.h" is not offered by Core (Source/Core/offers.txt)'),
            ("nested header not offered", "Source/Profile/p.cpp", '#include "Core/Parts/look.h"\n',
             '"Core/Parts/look.h" is not offered by Core'),
            ("app too uses offered headers only", "Source/App/t.cpp", '#include "Projects/Cells/cell.h"\n',
             '"Projects/Cells/cell.h" is not offered by Projects'),
            ("wrapped library in Source", "Source/Core/a.cpp", "#include <nettle/des.h>\n",
             "Source/Core/a.cpp:1: error: <nettle/des.h> belongs to Platform/Foundation; use its wrapper"),
            ("curl in Source", "Source/Projects/b.cpp", "#include <curl/curl.h>\n",
             "<curl/curl.h> belongs to Platform/Net"),
            ("SDL in Source", "Source/Core/a.cpp", "#include <SDL.h>\n", "<SDL.h> belongs to Platform/Host"),
            ("layer includes one above it", "Platform/Graphics/b.cpp", '#include "UI/View.h"\n',
             'Platform/Graphics/b.cpp:1: error: "UI/View.h": Platform/Graphics does not link Platform/UI'),
            ("layer includes a sibling it does not link", "Platform/Services/s.cpp", '#include "Graphics/Image.h"\n',
             "Platform/Services does not link Platform/Graphics"),
            ("platform includes Source", "Platform/UI/v.cpp", '#include "Core/ZVUser.h"\n',
             '"Core/ZVUser.h": Platform never includes Source'),
            ("library outside its layer", "Platform/UI/w.cpp", "#include <cairo.h>\n",
             "<cairo.h> belongs to Platform/Graphics"),
            ("the driver's test access in Source", "Source/Projects/d.cpp", '#include "UI/DriverAccess.h"\n',
             'Source/Projects/d.cpp:1: error: "UI/DriverAccess.h": the driver\'s test access is not for the application'),
            ("a subsystem includes another", "Source/Meetings/m.cpp", '#include "Projects/projectVC.h"\n',
             'Source/Meetings/m.cpp:1: error: "Projects/projectVC.h": a subsystem includes no other subsystem but Core'),
            ("a subsystem includes another's offered header in brackets", "Source/Meetings/m.cpp",
             "#include <Projects/projectVC.h>\n",
             "Source/Meetings/m.cpp:1: error: <Projects/projectVC.h>: a subsystem includes no other subsystem but Core"),
            ("core includes a subsystem in brackets", "Source/Core/a.cpp", "#include <Meetings/Arrange/step.h>\n",
             "Source/Core/a.cpp:1: error: <Meetings/Arrange/step.h>: Core includes no other subsystem"),
            ("a subsystem includes app in brackets", "Source/Projects/p.cpp", "#include <App/HomeScreens.h>\n",
             "Source/Projects/p.cpp:1: error: <App/HomeScreens.h>: only main.cpp includes App"),
            ("header not offered, in brackets", "Source/Profile/p.cpp", "#include <Core/LWDES.h>\n",
             "<Core/LWDES.h> is not offered by Core"),
            ("the driver's test access in brackets", "Source/Core/d.cpp", "#include <UI/DriverAccess.h>\n",
             "Source/Core/d.cpp:1: error: <UI/DriverAccess.h>: the driver's test access is not for the application"),
            ("platform includes Source in brackets", "Platform/UI/v.cpp", "#include <Core/ZVUser.h>\n",
             "<Core/ZVUser.h>: Platform never includes Source"),
            ("layer includes one above it in brackets", "Platform/Graphics/b.cpp", "#include <UI/View.h>\n",
             "<UI/View.h>: Platform/Graphics does not link Platform/UI"),
            ("cpp-httplib in Platform/Net", "Platform/Net/server.cpp", "#include <httplib.h>\n",
             "Platform/Net/server.cpp:1: error: <httplib.h>: cpp-httplib is for the stand-in and the tests' servers alone"),
            ("cpp-httplib in Source", "Source/Core/s.cpp", '#include "httplib.h"\n', '"httplib.h": cpp-httplib'),
            ("another header of curl", "Source/Core/a.cpp", "#include <curl/easy.h>\n",
             "<curl/easy.h> belongs to Platform/Net"),
            ("curl through the multiarch folder", "Source/Core/a.cpp", "#include <x86_64-linux-gnu/curl/curl.h>\n",
             "<x86_64-linux-gnu/curl/curl.h> belongs to Platform/Net"),
            ("a wrapped library in quotes", "Source/Core/a.cpp", '#include "nettle/sha2.h"\n',
             '"nettle/sha2.h" belongs to Platform/Foundation'),
            ("another header of SDL", "Source/Core/a.cpp", "#include <SDL_video.h>\n", "belongs to Platform/Host"),
            ("SDL's folder", "Source/Core/a.cpp", "#include <SDL2/SDL_video.h>\n", "belongs to Platform/Host"),
            ("another header of sqlite", "Source/Core/a.cpp", "#include <sqlite3ext.h>\n", "belongs to Platform/Chat"),
            ("stb's folder", "Source/Core/a.cpp", "#include <stb/stb_image_write.h>\n",
             "belongs to Platform/Graphics"),
            ("another header of cairo", "Source/Core/a.cpp", "#include <cairo/cairo-pdf.h>\n",
             "belongs to Platform/Graphics"),
            ("glib by its versioned folder", "Source/Core/a.cpp", "#include <glib-2.0/glib.h>\n",
             "belongs to Platform/Graphics"),
            ("pango by its versioned folder", "Source/Core/a.cpp", "#include <pango-1.0/pango/pango.h>\n",
             "belongs to Platform/Graphics"),
            ("a wrapped library in another layer", "Platform/UI/w.cpp", "#include <curl/easy.h>\n",
             "<curl/easy.h> belongs to Platform/Net"),
            ("the drawing stack under the text", "Platform/UI/w.cpp", "#include <harfbuzz/hb.h>\n",
             "<harfbuzz/hb.h> belongs to Platform/Graphics"),
            ("the drawing stack's pictures", "Source/Core/a.cpp", "#include <png.h>\n",
             "<png.h> belongs to Platform/Graphics"),
            ("the drawing stack's fonts", "Source/Core/a.cpp", "#include <fontconfig/fontconfig.h>\n",
             "belongs to Platform/Graphics"),
            ("the drawing stack's bidirectional text", "Source/Core/a.cpp", "#include <fribidi/fribidi.h>\n",
             "belongs to Platform/Graphics"),
            ("a folder of Platform/ no library is made of", "Platform/Chat/c.cpp", '#include "Foundation/Value.h"\n',
             "Platform/Chat/c.cpp:1: error: Platform/Chat/c.cpp belongs to no library of the build"),
            ("a new file at the top of Source/", "Source/helpers.cpp", "#include <string>\n",
             "Source/helpers.cpp:1: error: Source/helpers.cpp belongs to no library of the build"),
            ("../ climbing out of its folder where no header is", "Source/Meetings/m.cpp",
             '#include "../../../../Source/Projects/projectVC.h"\n', 'an include never climbs with ".."'),
            ("../ within its own folder", "Source/Meetings/Arrange/m.cpp", '#include "../Arrange/step.h"\n',
             '"../Arrange/step.h": an include never climbs with ".."'),
            ("../ from a layer it sees into one it does not", "Source/Projects/p.cpp",
             '#include "UI/../Net/Http.h"\n', 'never climbs with ".."'),
            ("../ in the angle form", "Platform/UI/v.cpp", "#include <../../Source/Core/ZVUser.h>\n",
             'Platform/UI/v.cpp:1: error: <../../Source/Core/ZVUser.h>: an include never climbs'),
            ("../ in a system header's name", "Source/Core/a.cpp", "#include <../include/curl/curl.h>\n",
             "never climbs"),
            ("an absolute path", "Source/Meetings/m.cpp", '#include "/usr/include/curl/curl.h"\n',
             "never by an absolute path"),
            ("an include by a macro", "Source/Meetings/m.cpp", '#define H "Projects/projectVC.h"\n#include H\n',
             "Source/Meetings/m.cpp:2: error: an include names its header in quotes or angle brackets"),
            ("#import", "Source/Meetings/m.cpp", '#import "Projects/projectVC.h"\n',
             "a subsystem includes no other subsystem but Core"),
            ("the digraph %:", "Source/Meetings/m.cpp", '%:include "Projects/projectVC.h"\n',
             "a subsystem includes no other subsystem but Core"),
            ("../ after a layer's folder", "Source/Projects/p.cpp", '#include "Foundation/../x.h"\n',
             "never climbs"),
            ("#include_next", "Source/Meetings/m.cpp", "#include_next <Projects/projectVC.h>\n",
             "<Projects/projectVC.h>: a subsystem includes no other subsystem but Core"),
            ("a line continued with a backslash", "Source/Meetings/m.cpp", '#include \\\n  "Projects/projectVC.h"\n',
             '"Projects/projectVC.h": a subsystem includes no other subsystem but Core'),
            ("a cross include in an .inc file", "Source/Meetings/m.inc", '#include "Projects/projectVC.h"\n',
             "Source/Meetings/m.inc:1:"),
            ("a cross include in an .hh file", "Source/Meetings/m.hh", '#include "Projects/projectVC.h"\n',
             "Source/Meetings/m.hh:1:"),
        ]
        for name, path, text, expected in cases:
            with self.subTest(name):
                status, output = run_checker({**CLEAN_TREE, path: text})
                self.assertEqual(status, 1, output)
                self.assertIn(expected, output)

    def test_an_included_file_of_another_kind_is_checked_too(self):
        status, output = run_checker({**CLEAN_TREE, "Source/Core/a.cpp": '#include "Core/Parts/rows.txt"\n',
                                      "Source/Core/Parts/rows.txt": '\n#include "Projects/projectVC.h"\n'})
        self.assertEqual(status, 1, output)
        self.assertIn('Source/Core/Parts/rows.txt:2: error: "Projects/projectVC.h": Core includes no other subsystem',
                      output)

    def test_a_link_is_judged_by_the_file_it_leads_to(self):
        files = {**CLEAN_TREE, "Source/Core/a.cpp": '#include "Core/alias.h"\n'}
        status, output = run_checker(files, links={"Source/Core/alias.h": "Projects/projectVC.h"})
        self.assertEqual(status, 1, output)
        self.assertIn('Source/Core/a.cpp:1: error: "Core/alias.h": Core includes no other subsystem', output)

    def test_indirect_link_reaches_lower_layers(self):
        status, output = run_checker({**CLEAN_TREE, "Platform/UI/x.cpp": '#include "Foundation/Value.h"\n'})
        self.assertEqual(status, 0, output)

    def test_one_library_with_a_probe(self):
        with tempfile.TemporaryDirectory() as scratch:
            probe = pathlib.Path(scratch) / "probe.cpp"
            probe.write_text('#include "Core/ZVUser.h"\n#include "Meetings/Arrange/step.h"\n', encoding="utf-8")
            status, output = run_checker(CLEAN_TREE, "--library", "source_projects", "--probe", str(probe))
            self.assertEqual(status, 1, output)
            self.assertEqual(output.splitlines(), [f'{probe}:2: error: "Meetings/Arrange/step.h": a subsystem '
                                                   f"includes no other subsystem but Core; open Meetings's screens "
                                                   f"through Core/ScreenOpeners.h"])
        status, output = run_checker({**CLEAN_TREE, "Source/Meetings/m.cpp": '#include "Projects/projectVC.h"\n'},
                                     "--library", "source_projects")
        self.assertEqual(status, 0, output)


if __name__ == "__main__":
    unittest.main()
