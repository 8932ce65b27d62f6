"""Probe files compiled and linked with a build's own commands, for the
layering tests: what a new file of a library could include and call.

A library's compile command is that of one of its files in
BUILD/compile_commands.json; its link command is the one its link check ran,
written down by scripts/record-link-command (BUILD/link-checks/<library>.json).
"""
import json
import pathlib
import re
import shlex
import subprocess
import sys

OBJECT_OF = re.compile(r"CMakeFiles/([^/]+)\.dir/")
# Each library of Source/ and the folder it is made of.
SOURCE_FOLDERS = {"source_core": "Core", "source_projects": "Projects", "source_meetings": "Meetings",
                  "source_profile": "Profile", "source_messages": "Messages", "source_app": "App"}


class Build:
    def __init__(self, folder):
        self.folder = pathlib.Path(folder).resolve()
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

    def staged_folder(self, library, folder):
        """Where a library of Source/ compiles its files from."""
        return self.folder / "layering" / library / folder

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

    def link(self, library, objects, output):
        """(exit status, what the linker said) for the link check of `library`
        with `objects` added and its program written to `output`."""
        record = self.folder / "link-checks" / f"{library}.json"
        if not record.is_file():
            raise AssertionError(f"{record} is missing: build {library}_link_check first")
        recorded = json.loads(record.read_text(encoding="utf-8"))
        words = recorded["arguments"]
        at = words.index("-o")
        command = words[:at] + [str(o) for o in objects] + ["-o", str(output)] + words[at + 2:]
        return run(command, recorded["directory"])


def run(command, directory):
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def build_from_arguments(usage):
    """The build named first on the command line, taken off it for unittest."""
    if len(sys.argv) < 2:
        print(usage, file=sys.stderr)
        sys.exit(2)
    return Build(sys.argv.pop(1))
