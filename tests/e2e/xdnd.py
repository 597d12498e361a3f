"""Files dropped on a window as a file manager drops them: the XDND protocol's source side.

A window of our own owns the XdndSelection and offers the files as text/uri-list; the target
is told Enter, Position and Drop by client messages and fetches the list through the
selection, as from any file manager. Xlib through ctypes, as xsession.py does.
"""

import ctypes
import ctypes.util
import time
import urllib.parse

from xsession import StepFailed

_CLIENT_MESSAGE = 33
_SELECTION_REQUEST = 30
_SELECTION_NOTIFY = 31
_PROP_MODE_REPLACE = 0
_XDND_VERSION = 5


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class _SelectionRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", ctypes.c_ulong),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                ("time", ctypes.c_ulong)]


class _SelectionNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong),
                ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _ClientMessage),
                ("xselectionrequest", _SelectionRequest), ("xselection", _SelectionNotify),
                ("pad", ctypes.c_long * 24)]


def _xlib():
    lib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XCreateSimpleWindow.restype = ctypes.c_ulong
    lib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    lib.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                       ctypes.c_ulong]
    lib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                    ctypes.c_char_p, ctypes.c_int]
    lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_Event)]
    lib.XPending.argtypes = [ctypes.c_void_p]
    lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
    lib.XFlush.argtypes = [ctypes.c_void_p]
    return lib


def drop_files(display, target, x, y, paths, timeout=30.0):
    """Drops the files on the top-level window `target` at (x, y) of the screen; returns
    whether the target took them. The drop is done when the target says it has finished."""
    lib = _xlib()
    dpy = lib.XOpenDisplay(display.encode())
    if not dpy:
        raise StepFailed(f"cannot open X display {display}")
    try:
        atom = lambda name: lib.XInternAtom(dpy, name.encode(), 0)  # noqa: E731
        uri_list = atom("text/uri-list")
        selection = atom("XdndSelection")
        source = lib.XCreateSimpleWindow(dpy, lib.XDefaultRootWindow(dpy), -10, -10, 1, 1,
                                         0, 0, 0)
        lib.XSetSelectionOwner(dpy, selection, source, 0)
        data = "".join("file://" + urllib.parse.quote(p) + "\r\n" for p in paths).encode()

        def send(name, *values):
            event = _Event()
            event.xclient.type = _CLIENT_MESSAGE
            event.xclient.window = target
            event.xclient.message_type = atom(name)
            event.xclient.format = 32
            for i, value in enumerate(values):
                event.xclient.l[i] = value
            lib.XSendEvent(dpy, target, 0, 0, ctypes.byref(event))
            lib.XFlush(dpy)

        def answer(request):
            """Hands the list to the target that asks for it through the selection."""
            reply = _Event()
            reply.xselection.type = _SELECTION_NOTIFY
            reply.xselection.requestor = request.requestor
            reply.xselection.selection = request.selection
            reply.xselection.target = request.target
            reply.xselection.time = request.time
            reply.xselection.property = 0
            if request.target == uri_list and request.property:
                lib.XChangeProperty(dpy, request.requestor, request.property, uri_list, 8,
                                    _PROP_MODE_REPLACE, data, len(data))
                reply.xselection.property = request.property
            lib.XSendEvent(dpy, request.requestor, 0, 0, ctypes.byref(reply))
            lib.XFlush(dpy)

        def wait_for(name):
            """Answers selection requests until the target sends the message `name`."""
            wanted = atom(name)
            deadline = time.monotonic() + timeout
            event = _Event()
            while time.monotonic() < deadline:
                if not lib.XPending(dpy):
                    time.sleep(0.01)
                    continue
                lib.XNextEvent(dpy, ctypes.byref(event))
                if event.type == _SELECTION_REQUEST:
                    answer(event.xselectionrequest)
                elif event.type == _CLIENT_MESSAGE and event.xclient.message_type == wanted:
                    return event.xclient
            raise StepFailed(f"the drop target sent no {name}")

        copy = atom("XdndActionCopy")
        send("XdndEnter", source, _XDND_VERSION << 24, uri_list, 0, 0)
        send("XdndPosition", source, 0, (x << 16) | y, 0, copy)
        status = wait_for("XdndStatus")
        if not status.l[1] & 1:
            send("XdndLeave", source, 0, 0, 0, 0)
            return False
        send("XdndDrop", source, 0, 0, 0, 0)
        wait_for("XdndFinished")
        lib.XDestroyWindow(dpy, source)
        lib.XFlush(dpy)
        return True
    finally:
        lib.XCloseDisplay(dpy)
