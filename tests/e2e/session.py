#!/usr/bin/env python3
"""The program takes up where it was left.

Starts the built program under a private Xvfb with fresh settings: opens a folder of
generated scans, selects the second scan, makes a new births index, types two rows, leaves the
current cell in the second row's given name, saves and closes. Starts it a second time with
the index file as its only argument: the index is open at once, with its rows (a save without
edits writes the same bytes), the scans folder and scan come back as they were (the view's
pixels), and what is typed lands in the second row's given name, where the cell was left.

    session.py --app path/to/wpisownik --artefacts folder
"""

import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree

import journey  # noqa: E402
from journey import TITLE_PREFIX, Journey  # noqa: E402
from scans import make_scans  # noqa: E402
from xsession import POLISH_KEYSYMS, Hands, Picture, StepFailed, XServer, poll  # noqa: E402

HEADER_FIELDS = journey.HEADER.split(";")
GIVEN_NAME = HEADER_FIELDS.index("b_imie1")


def fields(data, line):
    """The fields of a data line (1 = the first row) of the index's bytes."""
    return data.decode("utf-8").split("\r\n")[line].split(";")


class SessionJourney(Journey):
    def start_with(self, name, *arguments):
        """Starts the program with arguments; the window's title may already name an index."""
        log = open(os.path.join(self.artefacts, f"{name}-program.log"), "wb")
        self.process = subprocess.Popen([self.app, *arguments], env=self.environment(),
                                        cwd=self.work, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        self.hands = Hands(self.server, self.process.pid)
        self.main = self.hands.wait_window("KRQ Wpisownik.*", timeout=120)
        _, _, self.width, self.height = self.hands.geometry(self.main)
        self.hands.focus(self.main)

    def read_index(self):
        with open(self.index, "rb") as f:
            return f.read()

    def close_saving(self, name):
        self.hands.request_close(self.main)
        question = self.hands.wait_window("Pytanie")
        self.hands.focus(question)
        self.hands.key("Return")
        self.wait_ended(name)

    def run(self):
        with self.step("X server, scans"):
            self.server = XServer(os.path.join(self.artefacts, "xvfb.log"))
            self.server.xlib.bind_keysyms(POLISH_KEYSYMS)
            make_scans(self.scans)

        with self.step("first start: the scans folder, the second scan"):
            self.start("first")
            self.open_menu(to_the_right=3)
            self.hands.key("Return")  # the first item of "Skany"
            self.answer_file_dialog("Znajdź katalog|Find Directory", self.scans)
            self.hands.click(self.main, 60, 100)  # into the scans tree
            self.hands.key("Home", "Down", "Down", "Down")  # the folder, r1851, s001, s002
            self.wait_view("the second scan, in grey",
                           lambda p: Picture.is_grey(p) and Picture.distinct_colours(p) > 50)

        with self.step("Nowy indeks urodzeń, two rows, the cell left in the second's name"):
            self.open_menu()
            self.hands.key("Down", "Return")
            self.answer_file_dialog("Wybierz nazwę pliku", self.index)
            self.hands.wait_title(self.main, re.escape(f"{TITLE_PREFIX} ({self.index})"))
            self.click_first_cell()
            self.keys("1850<Tab>12<Tab><Tab>Jan<Tab><Tab>Kowalski<Down>")
            self.keys("<Home>1850<Tab>13<Tab><Tab>Maria<Tab><Tab>Nowak<Return>")
            self.keys("<Home><Tab><Tab><Tab>")  # rok, akt, sufiks, 1. imię

        with self.step("Ctrl+S, then close"):
            self.hands.key("ctrl+s")
            poll("the index to be written", lambda: os.path.exists(self.index))
            self.saved = self.read_index()
            if fields(self.saved, 2)[GIVEN_NAME] != "Maria":
                raise StepFailed(f"the second row was saved as {fields(self.saved, 2)}")
            self.left_view = self.view()
            self.shot("left")
            self.close_saving("first")
            if self.read_index() != self.saved:
                raise StepFailed("closing with Yes changed what Ctrl+S had written")

        with self.step("second start with the index file as its argument"):
            self.start_with("second", self.index)
            self.hands.wait_title(self.main, re.escape(f"{TITLE_PREFIX} ({self.index})"))
            self.wait_view("the second scan where it was", lambda p: p == self.left_view)
            self.shot("back")

        with self.step("the rows are there: Ctrl+S writes the same bytes"):
            os.remove(self.index + ".kopia")
            self.hands.key("ctrl+s")
            poll("the backup of the save", lambda: os.path.exists(self.index + ".kopia"))
            self.wait_file(self.index, self.saved)

        with self.step("typing lands in the cell left current"):
            self.keys("Anna<Return><ctrl+s>")
            poll("the typed name in the file",
                 lambda: b"Anna" in self.read_index() and self.read_index() != self.saved)
            now = self.read_index()
            first, second = fields(now, 1), fields(now, 2)
            if first != fields(self.saved, 1):
                raise StepFailed(f"the first row changed: {first}")
            if "Anna" not in second[GIVEN_NAME]:
                raise StepFailed(f"the name went elsewhere: {second}")
            self.close_saving("second")


if __name__ == "__main__":
    sys.exit(journey.main(SessionJourney, __doc__))
