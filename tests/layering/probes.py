"""Probe files put through a build's own steps, for the layering tests: what
a new file of a library could include and call.

A library's compile command is that of one of its files in
BUILD/compile_commands.json; its include and symbol checks are the commands
the build runs for it (scripts/check-includes and scripts/check-symbols over
BUILD/layering/graph.json), given the probe as one more file or object of the
library.
"""
import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
OBJECT_OF = re.compile(r"CMakeFiles/([^/]+)\.dir/")
# Each library of Source/ and the folder it is made of.
SOURCE_FOLDERS = {"source_core": "Core", "source_projects": "Projects", "source_meetings": "Meetings",
                  "source_profile": "Profile", "source_messages": "Messages", "source_app": "App"}


class Build:
    def __init__(self, folder):
        self.folder = pathlib.Path(folder).resolve()
        self.graph = self.folder / "layering" / "graph.json"
        cache = (self.folder / "CMakeCache.txt").read_text(encoding="utf-8")
        self.cmake = re.search(r"^CMAKE_COMMAND:INTERNAL=(.*)$", cache, re.MULTILINE).group(1)
        self.commands = {}
        entries = json.loads((self.folder / "compile_commands.json").read_text(encoding="utf-8"))
        for entry in entries:
            words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
            output = words[words.index("-o") + 1] if "-o" in words else ""
            match = OBJECT_OF.search(output)
            if match:
                self.commands.setdefault(match.group(1), (entry["directory"], words, entry["file"]))

    def compile(self, library, probe, output=None):
        """(exit status, what the compiler said) for `probe` compiled as a file
        of `library`: checked only, or into the object `output`."""
        if library not in self.commands:
            raise AssertionError(f"no compile command of {library} in {self.folder}/compile_commands.json")
        directory, words, source = self.commands[library]
        command, skip = [], False
        for word in words:
            if skip:
                skip = False
            elif word in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
            elif word in ("-c", "-MD", "-MMD"):
                pass
            elif word == source or pathlib.Path(directory, word) == pathlib.Path(source):
                command.append(str(probe))
            else:
                command.append(word)
        command += ["-c", "-o", str(output)] if output else ["-fsyntax-only"]
        return run(command, directory)

    def check_includes(self, library, probes):
        """(exit status, output) of the library's include check with `probes`
        among its files."""
        return self._check("check-includes", library, "--probe", probes)

    def check_symbols(self, library, objects):
        """(exit status, output) of the library's symbol check with `objects`
        among its own."""
        return self._check("check-symbols", library, "--object", objects)

    def _check(self, script, library, option, paths):
        """(exit status, output) of scripts/`script` for `library`, each of
        `paths` given with `option`."""
        command = [sys.executable, str(ROOT / "scripts" / script), str(self.graph), "--library", library]
        for path in paths:
            command += [option, str(path)]
        return run(command, self.folder)

    def build_file(self, library, probe, beside=()):
        """(exit status, output) of what building `library` does to a new file
        `probe` (with the files `beside` it): the include check, then the compile."""
        status, output = self.check_includes(library, [probe, *beside])
        if status != 0:
            return status, output
        return self.compile(library, probe)


def in_parallel(work, cases):
    """work(case) for every case, a few at a time, the results in the cases' order."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        return list(pool.map(work, cases))


def run(command, directory):
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def build_from_arguments(usage):
    """The build named first on the command line, taken off it for unittest."""
    if len(sys.argv) < 2:
        print(usage, file=sys.stderr)
        sys.exit(2)
    return Build(sys.argv.pop(1))
