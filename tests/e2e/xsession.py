"""A private X server and a pair of hands on it: keys, clicks, windows and pictures.

Everything reaches the program the way a user's input does: through the X server, as real
key and button events (xdotool, over XTEST), never from inside the process.
"""

import ctypes
import ctypes.util
import os
import re
import select
import subprocess
import time


class StepFailed(Exception):
    """A step of the journey did not do what it should."""


def poll(what, probe, timeout=60.0, interval=0.1):
    """Calls probe until it gives a true value and returns that value; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise StepFailed(f"gave up after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


class _XEventPad(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XEventPad), ("pad", ctypes.c_long * 24)]


class _Xlib:
    """The few Xlib calls that no command-line tool offers without a window manager."""

    def __init__(self, display):
        lib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(_XEvent)]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_int)]
        lib.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
        lib.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                            ctypes.POINTER(ctypes.c_int)]
        lib.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                               ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
        lib.XFree.argtypes = [ctypes.c_void_p]
        self.lib = lib
        self.display = display

    def _open(self):
        dpy = self.lib.XOpenDisplay(self.display.encode())
        if not dpy:
            raise StepFailed(f"cannot open X display {self.display}")
        return dpy

    def request_close(self, window):
        """What a window manager sends when the user clicks the window's close box."""
        dpy = self._open()
        try:
            event = _XEvent()
            event.xclient.type = 33  # ClientMessage
            event.xclient.window = window
            event.xclient.message_type = self.lib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
            event.xclient.format = 32
            event.xclient.l[0] = self.lib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
            event.xclient.l[1] = 0  # CurrentTime
            self.lib.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
            self.lib.XSync(dpy, 0)
        finally:
            self.lib.XCloseDisplay(dpy)

    def bind_keysyms(self, pairs):
        """Puts (lower, upper) keysym pairs on spare keycodes, as a national layout would.

        xdotool otherwise types such letters by remapping a spare key for each keystroke and
        mapping it back at once; a program that reads the map late then sees another letter.
        """
        dpy = self._open()
        try:
            low, high = ctypes.c_int(), ctypes.c_int()
            self.lib.XDisplayKeycodes(dpy, ctypes.byref(low), ctypes.byref(high))
            count = high.value - low.value + 1
            per = ctypes.c_int()
            syms = self.lib.XGetKeyboardMapping(dpy, low.value, count, ctypes.byref(per))
            spare = [low.value + i for i in range(count)
                     if all(syms[i * per.value + j] == 0 for j in range(per.value))]
            self.lib.XFree(syms)
            if len(spare) < len(pairs):
                raise StepFailed("the X server has too few spare keycodes for Polish letters")
            for code, (lower, upper) in zip(spare, pairs):
                row = (ctypes.c_ulong * per.value)(*([lower, upper] + [0] * (per.value - 2)))
                self.lib.XChangeKeyboardMapping(dpy, code, per.value, row, 1)
            self.lib.XSync(dpy, 0)
        finally:
            self.lib.XCloseDisplay(dpy)


# Latin-2 keysyms of the Polish letters, small and capital.
POLISH_KEYSYMS = [(0x1B1, 0x1A1), (0x1E6, 0x1C6), (0x1EA, 0x1CA), (0x1B3, 0x1A3), (0x1F1, 0x1D1),
                  (0x0F3, 0x0D3), (0x1B6, 0x1A6), (0x1BC, 0x1AC), (0x1BF, 0x1AF)]


class XServer:
    """Xvfb on a display number it picks itself, so that nothing else needs to be running."""

    def __init__(self, log_path, size="1280x1024x24"):
        self._log = open(log_path, "wb")
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdout=self._log, stderr=subprocess.STDOUT)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 60
        while not number.endswith(b"\n"):
            if self.process.poll() is not None:
                raise StepFailed(f"Xvfb ended at start; see {log_path}")
            if not select.select([read_end], [], [], 0.5)[0]:
                if time.monotonic() > deadline:
                    raise StepFailed("Xvfb did not report its display number")
                continue
            chunk = os.read(read_end, 16)
            if not chunk:
                raise StepFailed(f"Xvfb closed its display pipe; see {log_path}")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.xlib = _Xlib(self.display)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._log.close()


class Hands:
    """Keys, clicks and eyes on one X display, for the windows of one process."""

    def __init__(self, server, pid):
        self.server = server
        self.pid = pid
        self.env = dict(os.environ, DISPLAY=server.display)

    def _run(self, args, check=True):
        result = subprocess.run(args, env=self.env, capture_output=True, timeout=120)
        if check and result.returncode != 0:
            raise StepFailed(f"{' '.join(map(str, args))} failed: "
                             f"{result.stderr.decode(errors='replace').strip()}")
        return result

    def xdotool(self, *args, check=True):
        return self._run(["xdotool", *map(str, args)], check).stdout.decode(errors="replace")

    # --- Windows ---

    def visible_windows(self):
        out = self._run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)],
                        check=False).stdout.decode()
        return [int(w) for w in out.split()]

    def title(self, window):
        result = self._run(["xdotool", "getwindowname", str(window)], check=False)
        return result.stdout.decode("utf-8", errors="replace").rstrip("\n") \
            if result.returncode == 0 else None

    def find_window(self, pattern):
        for window in self.visible_windows():
            name = self.title(window)
            if name is not None and re.fullmatch(pattern, name):
                return window
        return None

    def wait_window(self, pattern, timeout=60.0):
        return poll(f"a window titled {pattern!r}", lambda: self.find_window(pattern), timeout)

    def wait_gone(self, window, timeout=60.0):
        poll(f"window {window} to close", lambda: window not in self.visible_windows(), timeout)

    def wait_title(self, window, pattern, timeout=60.0):
        def matches():
            name = self.title(window)
            return name is not None and re.fullmatch(pattern, name)
        poll(f"the title of window {window} to become {pattern!r}", matches, timeout)

    def wait_popup(self, known, timeout=30.0):
        """A new visible window beside the known ones: an open menu."""
        return poll("a menu to open",
                    lambda: next((w for w in self.visible_windows() if w not in known), None),
                    timeout)

    def focus(self, window, timeout=30.0):
        """Gives the keyboard to a window, as a window manager does on a click on its frame."""
        def focused():
            self.xdotool("windowfocus", window, check=False)
            result = self._run(["xdotool", "getwindowfocus"], check=False)
            return result.returncode == 0 and result.stdout.decode().strip() == str(window)
        poll(f"the keyboard focus on window {window}", focused, timeout, interval=0.3)

    def request_close(self, window):
        self.server.xlib.request_close(window)

    # --- Input ---

    def click(self, window, x, y):
        self.xdotool("mousemove", "--window", window, x, y)
        self.xdotool("click", 1)

    def key(self, *keys):
        self.xdotool("key", "--delay", 40, *keys)

    def type(self, text):
        self.xdotool("type", "--delay", 40, text)

    # --- Pictures ---

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def screenshot(self, window, path):
        self._run(["import", "-window", str(window), f"png:{path}"])

    def pixels(self, window):
        """The window's contents now, as a Picture."""
        _, _, width, height = self.geometry(window)
        data = self._run(["import", "-window", str(window), "-depth", "8", "rgb:-"]).stdout
        if len(data) != width * height * 3:
            raise StepFailed(f"a capture of window {window} gave {len(data)} bytes "
                             f"for {width}x{height}")
        return Picture(width, height, data)


class Picture:
    """Raw RGB pixels of a window, with the few questions the journey asks of them."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def region(self, box):
        x, y, w, h = box
        return b"".join(self.data[((y + row) * self.width + x) * 3:
                                  ((y + row) * self.width + x + w) * 3] for row in range(h))

    @staticmethod
    def triples(raw):
        return [raw[i:i + 3] for i in range(0, len(raw), 3)]

    @staticmethod
    def is_grey(raw):
        return all(p[0] == p[1] == p[2] for p in Picture.triples(raw))

    @staticmethod
    def distinct_colours(raw):
        return len(set(Picture.triples(raw)))
