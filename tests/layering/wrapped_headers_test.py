#!/usr/bin/env python3
"""Source/ cannot compile a header of a wrapped C library, by any name.

The build writes one poison header for every name a file could give a header
of those libraries (BUILD/include-poison/headers, by scripts/write-include-poison) and
puts the folder ahead of every include folder of Source/'s targets. This
compiles, as a file of each of those targets, a probe including every one of
those names, and expects each to stop with its #error; a probe of ordinary
headers must still compile, or the refusals would prove nothing.

usage: tests/layering/wrapped_headers_test.py BUILD
"""
import pathlib
import re
import tempfile
import unittest

from probes import SOURCE_FOLDERS, build_from_arguments

BUILD = None
SOURCE_TARGETS = [*SOURCE_FOLDERS, "lanjing"]
# Names that must be among the poisoned, so that a library the generator
# missed (the drawing stack's libraries among them) shows here.
REQUIRED = ["SDL.h", "SDL2/SDL_video.h", "curl/curl.h", "curl/easy.h", "nettle/des.h",
            "cairo.h", "cairo/cairo.h", "pango/pangocairo.h", "pango-1.0/pango/pango.h", "librsvg/rsvg.h",
            "glib.h", "glib-2.0/glib.h", "hb.h", "harfbuzz/hb.h", "png.h", "libpng16/png.h",
            "fontconfig/fontconfig.h", "fribidi/fribidi.h", "ft2build.h", "stb/stb_image.h",
            "gumbo.h", "sqlite3.h", "httplib.h"]
CONTROL = '#include "Core/personLog.h"\n#include "Foundation/Value.h"\n#include <string>\n'
REFUSED = re.compile(r'#error "<([^>]+)> is a header of [^:]+: only .+ may include it"')


class WrappedHeaders(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        poison = BUILD.folder / "include-poison" / "headers"
        cls.names = sorted(str(p.relative_to(poison)) for p in poison.rglob("*") if p.is_file())

    def compile_probe(self, target, text):
        with tempfile.TemporaryDirectory() as scratch:
            probe = pathlib.Path(scratch) / "probe.cpp"
            probe.write_text(text, encoding="utf-8")
            return BUILD.compile(target, probe)

    def test_every_library_is_poisoned(self):
        missing = [name for name in REQUIRED if name not in self.names]
        self.assertEqual(missing, [])

    def test_every_name_stops_every_source_target(self):
        everything = "".join(f"#include <{name}>\n" for name in self.names)
        for target in SOURCE_TARGETS:
            with self.subTest(target):
                status, output = self.compile_probe(target, CONTROL)
                self.assertEqual(status, 0, f"ordinary headers do not compile:\n{output}")
                status, output = self.compile_probe(target, everything)
                self.assertNotEqual(status, 0)
                not_refused = sorted(set(self.names) - set(REFUSED.findall(output)))
                self.assertEqual(not_refused, [], output[-4000:])


if __name__ == "__main__":
    BUILD = build_from_arguments(__doc__)
    unittest.main()
