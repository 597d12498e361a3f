#!/usr/bin/env python3
"""Every row keeps its place on its scan: three rows typed with the ruler on, then a
verifier's pass that lands on each row's line.

Starts the built program under a private Xvfb with the indexer's ID 57 and "Skan bieżącego
wiersza" on in its stored settings, opens a folder of generated scans and the first scan,
makes a new births index and switches the reading ruler on (Alt+M), all with keys and clicks
from outside. Three rows are typed, each finished with a move to another row: the ruler steps
down one line after each, which the view's pixels show. Back on the first row, Ctrl+U goes
to each row nobody has signed in turn, and the ruler is on that row's line each time; Ctrl+S
then writes the places beside the index.

    anchors.py --app path/to/wpisownik --artefacts folder
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree

import journey  # noqa: E402
from journey import TITLE_PREFIX, Journey  # noqa: E402
from scans import make_scans  # noqa: E402
from xsession import POLISH_KEYSYMS, Picture, StepFailed, XServer, poll  # noqa: E402


def ruler_lines(picture, box):
    """The rows of the view box crossed by one of the ruler's orange edges, from the top."""
    x, y, width, height = box
    lines = []
    for row in range(height):
        raw = picture.region((x, y + row, width, 1))
        orange = sum(1 for r, g, b in Picture.triples(raw) if r > 150 and r - b > 120 and g < 175)
        if orange > width * 0.6:
            lines.append(row)
    return lines


class AnchorsJourney(Journey):
    def band(self):
        """The ruler's top and height in the view, in pixels; None while it is not drawn."""
        lines = ruler_lines(self.hands.pixels(self.main), self.view_box())
        # An edge may take two pixel rows; the band lies between the first and the last.
        return (lines[0], lines[-1] - lines[0]) if len(lines) >= 2 else None

    def wait_band(self, what, top):
        """Waits until the ruler's top lies at `top` (within a pixel, for rounding)."""
        return poll(what, lambda: (lambda b: b if b and abs(b[0] - top) <= 1 else None)(
            self.band()))

    def run(self):
        with self.step("X server, scans and the stored settings"):
            self.server = XServer(os.path.join(self.artefacts, "xvfb.log"))
            self.server.xlib.bind_keysyms(POLISH_KEYSYMS)
            print(f"   display {self.server.display}, scans {make_scans(self.scans)}", flush=True)
            settings = os.path.join(self.config_home, "KRQ")
            os.makedirs(settings)
            with open(os.path.join(settings, "Wpisownik.conf"), "w", encoding="utf-8") as f:
                f.write("[General]\nAutorID=57\nSkanZaWierszem=1\n")

        with self.step("start, the scans folder, the first scan and a new births index"):
            self.start("anchors")
            self.open_menu(to_the_right=3)
            self.hands.key("Return")  # the first item of "Skany"
            self.answer_file_dialog("Znajdź katalog|Find Directory", self.scans)
            self.hands.click(self.main, 60, 100)  # into the scans tree
            self.hands.key("Home", "Down", "Down")  # the folder, its subfolder, s001.jpg
            self.wait_view("the first scan in colour",
                           lambda p: not Picture.is_grey(p) and Picture.distinct_colours(p) > 1000)
            self.open_menu()
            self.hands.key("Down", "Return")  # "Nowy indeks urodzeń"
            self.answer_file_dialog("Wybierz nazwę pliku", self.index)
            self.hands.wait_title(self.main, re.escape(f"{TITLE_PREFIX} ({self.index})"))

        with self.step("the ruler on"):
            self.click_first_cell()
            # Shown at the view's top, then two lines down, well inside the part looked at.
            self.hands.key("alt+m", "alt+Next", "alt+Next")
            top, height = poll("the ruler drawn", self.band)
            print(f"   ruler at {top}, {height} high", flush=True)
            if height < 5:
                raise StepFailed(f"a ruler {height} pixels high")
            self.shot("ruler")

        with self.step("three rows typed, the ruler a line lower after each"):
            self.keys("1850<Down>")
            self.wait_band("the ruler on the second line", top + height)
            self.keys("1851<Down>")
            self.wait_band("the ruler on the third line", top + 2 * height)
            # Back up from the third row: the scan follows to the second row's line.
            self.keys("1852<Up>")
            self.wait_band("the ruler on the second row's line", top + height)
            self.shot("typed")

        with self.step("a verifier's pass: Ctrl+U lands on each row's line"):
            self.keys("<Up>")
            self.wait_band("the first row's line", top)
            self.hands.key("ctrl+u")
            self.wait_band("Ctrl+U: the second row's line", top + height)
            self.hands.key("ctrl+u")
            self.wait_band("Ctrl+U: the third row's line", top + 2 * height)
            self.shot("third-row")
            self.hands.key("ctrl+u")  # from the top again
            self.wait_band("Ctrl+U: the first row's line again", top)

        with self.step("Ctrl+S: the places beside the index"):
            self.hands.key("ctrl+s")
            places = self.index + ".miejsca"

            def saved():
                try:
                    with open(places, "rb") as f:
                        return f.read().decode("utf-8").splitlines()
                except OSError:
                    return None
            lines = poll("the side file", saved)
            rows = [line.split("\t")[:2] for line in lines[2:]]
            if rows != [["1", "s001.jpg"], ["2", "s001.jpg"], ["3", "s001.jpg"]]:
                raise StepFailed(f"the side file holds {lines}")

        with self.step("close the window"):
            self.hands.request_close(self.main)
            question = self.hands.wait_window("Pytanie")
            self.hands.focus(question)
            self.hands.key("Escape")
            self.wait_ended("anchors")


if __name__ == "__main__":
    sys.exit(journey.main(AnchorsJourney, __doc__))
