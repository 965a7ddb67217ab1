"""The release command, scripts/build.sh --publisher, run for real up to its
configure step (BUILD_SH_CONFIGURE_ONLY_IN) in throw-away build trees: it
keeps every character of the publisher's name, refuses a second publisher and
a name it cannot take before anything is built, and leaves no older program
behind a build that fails."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

BUILD_SH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "build.sh")


def run_build_sh(arguments, tree):
    # The generator the script uses by default, whose make rules preprocess a file.
    environment = dict(os.environ, BUILD_SH_CONFIGURE_ONLY_IN=tree, CMAKE_GENERATOR="Unix Makefiles")
    return subprocess.run(["sh", BUILD_SH, *arguments], env=environment, capture_output=True)


def c_string(literal):
    """The bytes of a narrow C string literal as the compiler reads it
    (\\xNN and one-character escapes; an optional u8 prefix)."""
    body = re.fullmatch(rb'(?:u8)?"(.*)"', literal, re.S)
    if not body:
        raise AssertionError(b"not a string literal: " + literal)
    return re.sub(
        rb"\\(x[0-9A-Fa-f]{1,2}|.)",
        lambda m: bytes.fromhex(m[1][1:].decode().zfill(2)) if m[1][:1] == b"x" else m[1],
        body[1],
        flags=re.S,
    )


def compiled_publisher(tree):
    """The publisher that the release program's settings are compiled with:
    engine_settings.cpp preprocessed by the tree's own make rule, with the
    definitions exactly as make and the shell hand them to the compiler."""
    settings = os.path.join(tree, "engine", "settings")
    subprocess.run(["make", "-C", settings, "engine_settings.cpp.i"], check=True, capture_output=True)
    with open(os.path.join(settings, "CMakeFiles", "release_settings.dir", "engine_settings.cpp.i"), "rb") as file:
        source = file.read()
    initializer = re.search(rb'current_settings\s*\{\s*((?:u8)?"(?:[^"\\\n]|\\.)*")', source)
    if not initializer:
        raise AssertionError("no publisher in the preprocessed settings")
    return c_string(initializer[1])


class release_command(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp(prefix="release-tree-")
        self.addCleanup(shutil.rmtree, self.tree, True)

    def test_keeps_every_character_of_the_publisher(self):
        names = [
            "Example Print Co., Ltd.",
            "Example Print Co., Ltd. ",  # a trailing blank
            "Example Print Co., Ltd.\t",  # a trailing tab
            "  Example Print Co., Ltd.",  # leading blanks
            "Example;Print Co.",  # CMake's list separator
            "Example\nPrint Co.",  # a line break
            "示例打印科技有限公司",
            'Quote " backslash \\ \\x41 $HOME `id` $(id) # ${x}',  # shell, CMake and C specials
            "Print Service Test Publisher ",  # the tests' publisher and a blank: another name
        ]
        # One tree for all of them: each run's name also replaces the one before.
        for name in names:
            with self.subTest(name=name):
                result = run_build_sh(["--publisher", name, "-DUPDATER_HTTP_TIMEOUT_SECONDS=45"], self.tree)
                self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
                self.assertEqual(compiled_publisher(self.tree), name.encode())

    def test_refuses_a_missing_or_second_publisher_before_anything_is_built(self):
        cases = [
            ([b"--publisher"], b"needs the publisher's name"),
            ([b"--publisher", b""], b"needs the publisher's name"),
            ([b"--publisher", b"Caf\xe9 Print"], b"not UTF-8"),
            ([b"--publisher", b"\xf8\x88\x80\x80\x80"], b"not UTF-8"),  # a five-byte form
            ([b"--publisher", b"\xf4\x90\x80\x80"], b"not UTF-8"),  # above U+10FFFF
            ([b"--publisher", b"\xed\xa0\x80"], b"not UTF-8"),  # a surrogate
            ([b"--publisher", b"A", b"--publisher", b"B"], b"given once"),
            ([b"--publisher", b"A", b"-DUPDATER_EXPECTED_PUBLISHER=B"], b"given once"),
            ([b"--publisher", b"A", b"-DUPDATER_EXPECTED_PUBLISHER:STRING=B"], b"given once"),
            ([b"--publisher", b"A", b"-D", b"UPDATER_EXPECTED_PUBLISHER=B"], b"given once"),
            ([b"--publisher", b"A", b"-DUPDATER_EXPECTED_PUBLISHER_FILE=/tmp/name"], b"given once"),
        ]
        tree = os.path.join(self.tree, "release")
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run_build_sh(arguments, tree)
                self.assertEqual(result.returncode, 2)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(tree))

    def test_a_failed_build_leaves_no_older_program(self):
        old_program = os.path.join(self.tree, "bin", "updater.exe")
        os.makedirs(os.path.dirname(old_program))
        with open(old_program, "wb") as file:
            file.write(b"MZ an older release")
        # The build itself refuses to trust the tests' throw-away publisher.
        result = run_build_sh(["--publisher", "Print Service Test Publisher"], self.tree)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(b"throw-away publisher", result.stderr)
        self.assertFalse(os.path.exists(old_program))


if __name__ == "__main__":
    unittest.main()
