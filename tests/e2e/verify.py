#!/usr/bin/env python3
"""A verifier's pass over an index with the scan following the row.

Starts the built program under a private Xvfb with the indexer's ID 57 and "Skan bieżącego
wiersza" on in its stored settings, opens a folder of generated scans and an index whose rows
name three of them (one in a subfolder not read yet), and drives it only with keys and clicks
from outside: moving down the rows brings up each row's scan, moving back up to the first
row brings up its page again, checked by the view's pixels; Ctrl+Enter signs the first two
rows, Ctrl+U from an open cell editor goes on to the third and keeps the cell's text, and
Ctrl+S saves them, which the file then shows byte for byte.

    verify.py --app path/to/wpisownik --artefacts folder
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree

import journey  # noqa: E402
from journey import TITLE_PREFIX, Journey  # noqa: E402
from scans import make_scans  # noqa: E402
from xsession import POLISH_KEYSYMS, Picture, XServer  # noqa: E402

HEADER_FIELDS = journey.HEADER.split(";")


def row(**fields):
    """One data line: the given fields by key, the rest empty."""
    return ";".join(fields.get(key, "") for key in HEADER_FIELDS)


def rows(signed):
    """The three entries, each naming its scan; those in `signed` carry the verifier's ID."""
    entries = [("1", "12", "Jan", "s001.jpg"), ("2", "14", "Piotr", "s002.jpg"),
               ("3", "1", "Zofia", "s101.jpg")]
    return journey.index_bytes(*(
        row(b_lp=number, b_rok="1850", b_aktnr=act, b_imie1=name, b_plik=scan, b_idautor="8",
            b_idwer="57" if number in signed else "")
        for number, act, name, scan in entries))


UNSIGNED = rows(signed=())
SIGNED = rows(signed=("1", "2"))


def coloured(pixels):
    return not Picture.is_grey(pixels) and Picture.distinct_colours(pixels) > 1000


def grey(pixels):
    return Picture.is_grey(pixels) and Picture.distinct_colours(pixels) > 50


class VerifyJourney(Journey):
    def run(self):
        with self.step("X server, scans, an index and the stored settings"):
            self.server = XServer(os.path.join(self.artefacts, "xvfb.log"))
            self.server.xlib.bind_keysyms(POLISH_KEYSYMS)
            print(f"   display {self.server.display}, scans {make_scans(self.scans)}", flush=True)
            with open(self.index, "wb") as f:
                f.write(UNSIGNED)
            settings = os.path.join(self.config_home, "KRQ")
            os.makedirs(settings)
            with open(os.path.join(settings, "Wpisownik.conf"), "w", encoding="utf-8") as f:
                f.write("[General]\nAutorID=57\nSkanZaWierszem=1\n")

        with self.step("start, the scans folder and the index"):
            self.start("verify")
            self.open_menu(to_the_right=3)
            self.hands.key("Return")  # the first item of "Skany"
            self.answer_file_dialog("Znajdź katalog|Find Directory", self.scans)
            self.hands.click(self.main, 60, 100)  # into the scans tree, as the indexer would
            self.open_menu()
            # past the three new indexes and "Odzyskaj zmiany..."
            self.hands.key(*["Down"] * 5, "Return")
            self.answer_file_dialog("Otwórz|Open", self.index)
            self.hands.wait_title(self.main, re.escape(f"{TITLE_PREFIX} ({self.index})"))

        with self.step("down the rows, each row's scan shown"):
            self.click_first_cell()
            self.keys("<Up><Up><Down>")  # the second row wherever the click landed
            self.wait_view("the second row's scan, in grey", grey)
            self.keys("<Down>")
            subfolder = self.wait_view("the third row's scan from the subfolder", coloured)
            self.shot("third-row")

        with self.step("back up to the first row, its scan shown again"):
            self.keys("<Up>")
            self.wait_view("the second row's scan again", grey)
            self.keys("<Up>")
            first = self.wait_view("the first row's scan", lambda p: coloured(p) and p != subfolder)
            self.shot("first-row")
            self.keys("<Down><Down>")
            self.wait_view("the third row's scan again", lambda p: p == subfolder)
            self.keys("<Up><Up>")
            self.wait_view("the first row's scan again", lambda p: p == first)

        with self.step("Ctrl+Enter on the first two rows"):
            self.hands.key("ctrl+Return")
            self.wait_view("the second row's scan after signing the first", grey)
            self.hands.key("ctrl+Return")
            self.wait_view("the third row's scan after signing the second",
                           lambda p: p == subfolder)

        with self.step("Ctrl+U from the first row's open editor, its text kept; Ctrl+S"):
            self.keys("<Up><Up>")
            # Signed, the row has its place on the scan now: shown with the ruler on its line.
            self.wait_view("the first row's scan", lambda p: coloured(p) and p not in (first, subfolder))
            # The line editor's own Ctrl+U would empty the cell instead.
            self.keys("<F2><ctrl+u>")
            self.wait_view("the third row's scan, the first unsigned one", lambda p: p == subfolder)
            self.hands.key("ctrl+s")
            self.wait_file(self.index, SIGNED)
            self.wait_file(self.index + ".kopia", UNSIGNED, timeout=0)
            self.shot("signed")

        with self.step("close the window answering No"):
            self.hands.request_close(self.main)
            question = self.hands.wait_window("Pytanie")
            self.hands.focus(question)
            self.hands.key("Escape")
            self.wait_ended("verify")
            self.wait_file(self.index, SIGNED, timeout=0)


if __name__ == "__main__":
    sys.exit(journey.main(VerifyJourney, __doc__))
