#!/usr/bin/env python3
"""A header of a wrapped C library compiles only in the layer wrapping it,
by any name.

The build writes one poison header for every name a file could give a header
of those libraries (scripts/write-include-poison): into BUILD/include-poison/Source
all of them, ahead of every include folder of Source/'s targets, and into
BUILD/include-poison/<Folder> those Platform/<Folder> may not include, ahead of
that layer's. This compiles, as a file of each of those targets, a probe
including every name of its folder, and expects each to stop with its #error;
a probe of ordinary headers (and, in a layer, of the library it wraps) must
still compile, or the refusals would prove nothing.

usage: tests/layering/wrapped_headers_test.py BUILD
"""
import pathlib
import re
import tempfile
import unittest

from probes import SOURCE_FOLDERS, build_from_arguments, in_parallel

BUILD = None
# Each target and its folder of poison headers, with what it must still compile.
CONTROL = '#include "Foundation/Value.h"\n#include <string>\n'
SOURCE_CONTROL = '#include "Core/personLog.h"\n' + CONTROL
POISONED = {**{target: ("Source", SOURCE_CONTROL) for target in [*SOURCE_FOLDERS, "lanjing"]},
            "fnd": ("Foundation", CONTROL + "#include <nettle/des.h>\n"),
            "gfx": ("Graphics", CONTROL + "#include <cairo.h>\n#include <pango/pangocairo.h>\n"),
            "net": ("Net", CONTROL + "#include <curl/curl.h>\n"),
            "ui": ("UI", CONTROL),
            "svc": ("Services", CONTROL),
            "chat": ("Chat", CONTROL + "#include <sqlite3.h>\n"),
            "host": ("Host", CONTROL),
            "lanjing-desktop": ("Host", "#include <SDL.h>\n#include <SDL_syswm.h>\n")}
# Names that must be among the poisoned, so that a library the generator
# missed (the drawing stack's libraries among them) shows here.
REQUIRED = ["SDL.h", "SDL2/SDL_video.h", "curl/curl.h", "curl/easy.h", "nettle/des.h",
            "cairo.h", "cairo/cairo.h", "pango/pangocairo.h", "pango-1.0/pango/pango.h", "librsvg/rsvg.h",
            "glib.h", "glib-2.0/glib.h", "hb.h", "harfbuzz/hb.h", "png.h", "libpng16/png.h",
            "fontconfig/fontconfig.h", "fribidi/fribidi.h", "ft2build.h", "stb/stb_image.h",
            "sqlite3.h", "httplib.h"]
REFUSED = re.compile(r'#error "<([^>]+)> is a header of [^:]+: only .+ may include it"')


class WrappedHeaders(unittest.TestCase):
    @staticmethod
    def names_in(folder):
        poison = BUILD.folder / "include-poison" / folder
        return sorted(str(p.relative_to(poison)) for p in poison.rglob("*") if p.is_file())

    def compile_probe(self, target, text):
        with tempfile.TemporaryDirectory() as scratch:
            probe = pathlib.Path(scratch) / "probe.cpp"
            probe.write_text(text, encoding="utf-8")
            return BUILD.compile(target, probe)

    def test_every_library_is_poisoned_for_source(self):
        names = self.names_in("Source")
        missing = [name for name in REQUIRED if name not in names]
        self.assertEqual(missing, [])

    def test_a_layer_is_poisoned_against_every_library_but_its_own(self):
        cases = [("Graphics", "curl/curl.h", "cairo.h"), ("Net", "sqlite3.h", "curl/curl.h"),
                 ("Chat", "cairo.h", "sqlite3.h"), ("Foundation", "SDL.h", "nettle/des.h"),
                 ("UI", "pango/pangocairo.h", None), ("Host", "nettle/des.h", "SDL.h"),
                 ("Services", "httplib.h", None)]
        for folder, foreign, own in cases:
            with self.subTest(folder):
                names = self.names_in(folder)
                self.assertIn(foreign, names)
                self.assertNotIn(own, names)

    def test_every_name_stops_every_target(self):
        def compile_both(target):
            folder, control = POISONED[target]
            names = self.names_in(folder)
            everything = "".join(f"#include <{name}>\n" for name in names)
            return names, self.compile_probe(target, control), self.compile_probe(target, everything)

        for target, (names, control, everything) in zip(POISONED, in_parallel(compile_both, list(POISONED))):
            with self.subTest(target):
                status, output = control
                self.assertEqual(status, 0, f"ordinary headers do not compile:\n{output}")
                status, output = everything
                self.assertNotEqual(status, 0)
                not_refused = sorted(set(names) - set(REFUSED.findall(output)))
                self.assertEqual(not_refused, [], output[-4000:])


if __name__ == "__main__":
    BUILD = build_from_arguments(__doc__)
    unittest.main()
