#!/usr/bin/env python3
"""Two copies of the program on one index.

Starts the built program under a private Xvfb with an index file as its argument, then a
second copy with the same file, as a double-click in a file manager would: the second says
the index is open in another window and opens nothing. The file is then replaced under the
first window, as another program would save it: the first window's Ctrl+S asks before
replacing it; Anuluj (the default, Return) leaves the file as the other program wrote it,
and Zastąp writes the window's rows.

    copies.py --app path/to/wpisownik --artefacts folder
"""

import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree

import journey  # noqa: E402
from journey import START_CAPTION, TITLE_PREFIX, Journey  # noqa: E402
from xsession import Hands, StepFailed, XServer, poll  # noqa: E402

ROW = "1;1850;12;;Jan;;Kowalski;Kowalski;;;Zagórze;;;;;;;57;"
OPENED = journey.index_bytes(ROW)
# What another program saved under the first window: other rows, another size.
REPLACED = journey.index_bytes(ROW, ROW.replace("1;1850;12", "2;1850;13"))


class CopiesJourney(Journey):
    def start_copy(self, name, *arguments):
        """Starts a copy of the program and gives its process and hands."""
        log = open(os.path.join(self.artefacts, f"{name}-program.log"), "wb")
        process = subprocess.Popen([self.app, *arguments], env=self.environment(),
                                   cwd=self.work, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        return process, Hands(self.server, process.pid)

    def read_index(self):
        with open(self.index, "rb") as f:
            return f.read()

    def save_question(self):
        question = self.hands.wait_window("Zapisz indeks")
        self.hands.focus(question)
        return question

    def run(self):
        with self.step("X server, an index file"):
            self.server = XServer(os.path.join(self.artefacts, "xvfb.log"))
            with open(self.index, "wb") as f:
                f.write(OPENED)

        with self.step("the first copy opens the index given"):
            self.process, self.hands = self.start_copy("first", self.index)
            self.main = self.hands.wait_window(
                re.escape(f"{TITLE_PREFIX} ({self.index})"), timeout=120)
            _, _, self.width, self.height = self.hands.geometry(self.main)
            self.shot("first")

        with self.step("the second copy given the same file opens nothing"):
            second, hands = self.start_copy("second", self.index)
            told = hands.wait_window("Indeks jest otwarty", timeout=120)
            window = hands.wait_window(re.escape(START_CAPTION))
            hands.screenshot(told, os.path.join(self.artefacts, "second-told.png"))
            hands.focus(told)
            hands.key("Return")
            hands.wait_gone(told)
            if hands.title(window) != START_CAPTION:
                raise StepFailed(f"the second window shows {hands.title(window)!r}")
            hands.request_close(window)  # no index open: nothing asked
            first, first_hands = self.process, self.hands
            self.process, self.hands = second, hands
            self.wait_ended("second")
            self.process, self.hands = first, first_hands
            if self.read_index() != OPENED:
                raise StepFailed("the second copy changed the file")

        with self.step("the file replaced under the first: Ctrl+S asks, Anuluj keeps it"):
            with open(self.index, "wb") as f:
                f.write(REPLACED)
            self.hands.focus(self.main)
            self.hands.key("ctrl+s")
            question = self.save_question()
            self.shot("asked")
            self.hands.key("Return")  # Anuluj, the default
            self.hands.wait_gone(question)
            if self.read_index() != REPLACED:
                raise StepFailed("Anuluj wrote the index all the same")
            if os.path.exists(self.index + ".kopia"):
                raise StepFailed("Anuluj made a backup all the same")

        with self.step("asked again, Zastąp writes the window's rows"):
            self.hands.focus(self.main)
            self.hands.key("ctrl+s")
            question = self.save_question()
            self.hands.key("shift+Tab", "space")  # from Anuluj to Zastąp
            self.hands.wait_gone(question)
            self.wait_file(self.index, OPENED)
            saved_at = os.stat(self.index).st_mtime_ns
            self.hands.focus(self.main)
            self.hands.key("ctrl+s")  # the file is the window's own now: nothing asked
            poll("the next save", lambda: os.stat(self.index).st_mtime_ns != saved_at)
            if self.hands.find_window("Zapisz indeks"):
                raise StepFailed("a save of the window's own file asked again")
            self.wait_file(self.index, OPENED, timeout=0)

        with self.step("close"):
            self.hands.request_close(self.main)
            question = self.hands.wait_window("Pytanie")
            self.hands.focus(question)
            self.hands.key("Escape")  # No
            self.wait_ended("first")
            self.wait_file(self.index, OPENED, timeout=0)


if __name__ == "__main__":
    sys.exit(journey.main(CopiesJourney, __doc__))
