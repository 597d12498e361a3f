#!/usr/bin/env python3
"""Typed rows survive a killed program.

Starts the built program under a private Xvfb with fresh settings and a fresh data folder,
makes a new births index and types rows into it with key presses from outside, leaving the
last cell's editor open with text in it; kills the program with SIGKILL; starts it again,
answers Yes to the recovery question and saves with Ctrl+S. The file must hold every typed
text, the open editor's included, byte for byte as a save before the kill would have written.

    recovery.py --app path/to/wpisownik --artefacts folder
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree

import journey  # noqa: E402
from journey import TITLE_PREFIX, Journey  # noqa: E402
from xsession import POLISH_KEYSYMS, StepFailed, XServer, poll  # noqa: E402

HEADER_FIELDS = journey.HEADER.split(";")


def row(**fields):
    """One data line: the given fields by key, the rest empty."""
    unknown = set(fields) - set(HEADER_FIELDS)
    if unknown:
        raise ValueError(f"no such keys: {unknown}")
    return ";".join(fields.get(key, "") for key in HEADER_FIELDS)


# Fresh settings: no indexer's ID, no year or act filled in; new rows get their number.
TYPED = journey.index_bytes(
    row(b_lp="1", b_rok="1850", b_aktnr="12", b_imie1="Jan", b_nazorg="Kowalski"),
    row(b_lp="2", b_rok="1851", b_aktnr="7", b_imie1="Józefa"))
LAST_TEXT = "Józefa"  # in the editor, open, when the program is killed


class RecoveryJourney(Journey):
    def journal_files(self):
        folder = os.path.join(self.data_home, "KRQ", "Wpisownik", "dzienniki")
        try:
            names = os.listdir(folder)
        except OSError:
            return {}
        return {name: os.path.join(folder, name) for name in names
                if name.endswith((".journal", ".discarded"))}

    def journal_holds(self, text):
        for path in self.journal_files().values():
            with open(path, "rb") as f:
                if text.encode("utf-8") in f.read():
                    return True
        return False

    def answer_box(self, title):
        box = self.hands.wait_window(title)
        self.hands.focus(box)
        self.hands.key("Return")
        self.hands.wait_gone(box)

    def run(self):
        with self.step("X server"):
            self.server = XServer(os.path.join(self.artefacts, "xvfb.log"))
            self.server.xlib.bind_keysyms(POLISH_KEYSYMS)

        with self.step("first start, Nowy indeks urodzeń"):
            self.start("first")
            self.open_menu()
            self.hands.key("Down", "Return")
            self.answer_file_dialog("Wybierz nazwę pliku", self.index)
            self.hands.wait_title(self.main, re.escape(f"{TITLE_PREFIX} ({self.index})"))

        with self.step("two rows typed, the last cell's editor left open"):
            self.click_first_cell()
            self.keys("1850<Tab>12<Tab><Tab>Jan<Tab><Tab>Kowalski<Down>")
            self.keys(f"<Home>1851<Tab>7<Tab><Tab>{LAST_TEXT}")
            # Every key the program has taken is in its journal: the last one is there.
            poll("the last keystroke in the journal", lambda: self.journal_holds(LAST_TEXT))
            self.shot("typed")

        with self.step("SIGKILL"):
            self.process.kill()
            self.process.wait()
            self.process = None
            if os.path.exists(self.index):
                raise StepFailed("the index was written before it was saved")

        with self.step("second start, Yes to Odzyskiwanie"):
            self.start("second")
            self.answer_box("Odzyskiwanie")  # the question, Yes being the default
            self.answer_box("Odzyskiwanie")  # how many changes came back
            self.hands.focus(self.main)
            self.hands.wait_title(self.main, re.escape(f"{TITLE_PREFIX} ({self.index})"))
            if os.path.exists(self.index):
                raise StepFailed("recovery wrote the index before it was saved")
            self.shot("recovered")

        with self.step("Ctrl+S writes what was typed"):
            self.hands.key("ctrl+s")
            self.wait_file(self.index, TYPED)

        with self.step("close answering Yes: no journal is left"):
            self.hands.request_close(self.main)
            self.answer_box("Pytanie")
            self.wait_ended("second")
            self.wait_file(self.index, TYPED, timeout=0)
            left = sorted(self.journal_files())
            if left:
                raise StepFailed(f"journals left after a saved close: {left}")


if __name__ == "__main__":
    sys.exit(journey.main(RecoveryJourney, __doc__))
