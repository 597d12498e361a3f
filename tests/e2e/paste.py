#!/usr/bin/env python3
"""A line break pasted from the X clipboard stays inside its row.

Starts the built program under a private Xvfb with fresh settings, makes a new births index,
types the start of a row and pastes a given name holding a lone CR (as old Mac and some
word processors put on the clipboard) from the X clipboard (xclip). The file saved holds one
row, with a space where the CR was; started again with the file as its argument, the program
reads the same one row: Ctrl+S writes the same bytes.

    paste.py --app path/to/wpisownik --artefacts folder
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree

import journey  # noqa: E402
from journey import TITLE_PREFIX  # noqa: E402
from session import GIVEN_NAME, SessionJourney, fields  # noqa: E402
from xsession import POLISH_KEYSYMS, StepFailed, XServer, poll  # noqa: E402

PASTED = "Jan\rKowalski"


class PasteJourney(SessionJourney):
    def check_one_row(self, data):
        lines = data.split(b"\r\n")
        if len(lines) != 3 or lines[2] != b"" or b"\r" in lines[1] or b"\n" in lines[1]:
            raise StepFailed(f"the index holds other than one row: {data!r}")
        name = fields(data, 1)[GIVEN_NAME]
        if name != '"Jan Kowalski"':  # quoted for its space
            raise StepFailed(f"the pasted name was saved as {name!r}")

    def run(self):
        with self.step("X server"):
            self.server = XServer(os.path.join(self.artefacts, "xvfb.log"))
            self.server.xlib.bind_keysyms(POLISH_KEYSYMS)

        with self.step("Nowy indeks urodzeń, a row begun, a name with a CR pasted, Ctrl+S"):
            self.start("first")
            self.open_menu()
            self.hands.key("Down", "Return")
            self.answer_file_dialog("Wybierz nazwę pliku", self.index)
            self.hands.wait_title(self.main, re.escape(f"{TITLE_PREFIX} ({self.index})"))
            self.click_first_cell()
            self.keys("1850<Tab>12<Tab><Tab>")  # rok, akt, sufiks, to 1. imię
            self.put_on_clipboard(PASTED)
            self.keys("<ctrl+v><ctrl+s>")
            poll("the index to be written", lambda: os.path.exists(self.index))
            self.saved = self.read_index()
            self.check_one_row(self.saved)
            self.shot("pasted")
            self.close_saving("first")

        with self.step("second start with the index: one row, saved the same"):
            self.start_with("second", self.index)
            self.hands.wait_title(self.main, re.escape(f"{TITLE_PREFIX} ({self.index})"))
            os.remove(self.index + ".kopia")
            self.hands.key("ctrl+s")
            poll("the backup of the save", lambda: os.path.exists(self.index + ".kopia"))
            self.wait_file(self.index, self.saved)
            self.check_one_row(self.read_index())
            self.close_saving("second")


if __name__ == "__main__":
    sys.exit(journey.main(PasteJourney, __doc__))
