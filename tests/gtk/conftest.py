"""An X server of the test session's own, on a display Xvfb picks itself.
It starts before the tests are collected: PyGObject opens GTK's display
when a test module imports Gtk."""

import os
import subprocess

_server = None


def pytest_configure(config):
    global _server
    read_end, write_end = os.pipe()
    _server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    os.environ["DISPLAY"] = ":" + number
    os.environ["GDK_BACKEND"] = "x11"
    os.environ.pop("WAYLAND_DISPLAY", None)
    os.environ.setdefault("GTK_A11Y", "none")


def pytest_unconfigure(config):
    if _server is not None:
        _server.terminate()
        _server.wait()
