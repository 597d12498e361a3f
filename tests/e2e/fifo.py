#!/usr/bin/env python3
"""A FIFO given for an index never freezes the window.

Starts the built program under a private Xvfb with a FIFO (a named pipe that no program
writes) as its argument: the window comes up, says at once that it is not a file, and then
answers its menu within a second. The same FIFO dropped on the window from outside (XDND,
as a file manager drops it): told again, and the menu answers within a second. Reading the
FIFO would wait for a writer for ever, with the window frozen.

    fifo.py --app path/to/wpisownik --artefacts folder
"""

import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree

import journey  # noqa: E402
from journey import START_CAPTION, Journey  # noqa: E402
from xdnd import drop_files  # noqa: E402
from xsession import Hands, StepFailed, XServer, poll  # noqa: E402


class FifoJourney(Journey):
    def menu_answers(self, name):
        self.hands.focus(self.main)
        self.hands.click(self.main, 20, 9)
        self.hands.wait_popup({self.main}, timeout=1.0)
        self.shot(name)
        self.hands.key("Escape")
        poll("the menu to close", lambda: set(self.hands.visible_windows()) <= {self.main})

    def run(self):
        with self.step("X server, a FIFO"):
            self.server = XServer(os.path.join(self.artefacts, "xvfb.log"))
            self.fifo = os.path.join(self.work, "kolejka.b.csv")
            os.mkfifo(self.fifo)

        with self.step("wpisownik FIFO: told at once"):
            log = open(os.path.join(self.artefacts, "fifo-program.log"), "wb")
            self.process = subprocess.Popen([self.app, self.fifo], env=self.environment(),
                                            cwd=self.work, stdout=log, stderr=subprocess.STDOUT)
            log.close()
            self.hands = Hands(self.server, self.process.pid)
            told = self.hands.wait_window("Błąd odczytu", timeout=120)
            self.main = self.hands.wait_window(re.escape(START_CAPTION))
            self.hands.screenshot(told, os.path.join(self.artefacts, "told.png"))
            self.hands.focus(told)
            self.hands.key("Return")
            self.hands.wait_gone(told)

        with self.step("the menu answers within a second"):
            self.menu_answers("menu")

        with self.step("the FIFO dropped on the window: told at once"):
            x, y, width, height = self.hands.geometry(self.main)
            if not drop_files(self.server.display, self.main, x + width // 2, y + height // 2,
                              [self.fifo]):
                raise StepFailed("the window did not take the drop")
            told = self.hands.wait_window("Błąd odczytu", timeout=10)
            self.hands.focus(told)
            self.hands.key("Return")
            self.hands.wait_gone(told)

        with self.step("the menu answers within a second after the drop"):
            self.menu_answers("menu-after-drop")

        with self.step("close"):
            self.hands.request_close(self.main)  # no index open: nothing asked
            self.wait_ended("fifo")
            if not os.path.exists(self.fifo) or os.path.isfile(self.fifo):
                raise StepFailed("the FIFO was replaced")


if __name__ == "__main__":
    sys.exit(journey.main(FifoJourney, __doc__))
