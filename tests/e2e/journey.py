#!/usr/bin/env python3
"""An indexer's working stretch with the real program in a real X window.

Starts the built program twice under a private Xvfb, with fresh settings and a folder of
generated scans, and drives it only with key presses and mouse clicks from outside: the
configuration, the scans folder, a new births index, three entries typed with completion and
new-row filling, the scan moved and zoomed from the table, the next scan, saving and closing;
then a second start that reopens the index, adds a row and saves again, removes a row, pastes
a block from the X clipboard and undoes a typed cell. What lands on disk is
compared byte for byte; screenshots of the way stay in the artefacts folder.

    journey.py --app path/to/wpisownik --artefacts folder
"""

import argparse
import configparser
import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree

from scans import make_scans  # noqa: E402
from xsession import POLISH_KEYSYMS, Hands, Picture, StepFailed, XServer, poll  # noqa: E402

START_CAPTION = "KRQ Wpisownik v1.01"
TITLE_PREFIX = "KRQ Wpisownik v0.97 alpha"
# The main window's own layout: the index table along the bottom, 236 high, the scans panel
# 170 wide on the left, the menu bar on top.
GRID_HEIGHT = 236
PANEL_WIDTH = 170

HEADER = ("b_lp;b_rok;b_aktnr;b_aktsufix;b_imie1;b_imiona;b_nazorg;b_nazwsp;b_nazvel;b_plec;"
          "b_miejsc;b_plik;b_uwagi;b_data;b_imieojca;b_imiematki;b_nazmatki;b_idautor;b_idwer")
ROW1 = '1;1850;12;;Jan;;Kowalski;Kowalski;;M;Zagórze;s001.jpg;"zob. ""akt 13""";;Józef;Anna;Nowak;57;'
ROW2 = "2;1850;13;;Maria;;Nowak;Kowalski;;K;Zagórze;s001.jpg;;;;;;57;"
# Reached empty, "nazwisko (wsp)" holds the row's "nazwisko (org)".
ROW3_SAVED = "3;1850;14;;Piotr;;Kowalski;Kowalski;;;;s002.jpg;;;;;;57;"
ROW3_CLOSED = "3;1850;14;;Piotr;;Kowalski;Kowalska;;;;s002.jpg;;;;;;57;"
ROW4 = "4;1850;15;;Zofia;;Kowalski;Kowalski;;;;s101.jpg;;;;;;57;"
# The fourth entry's first names pasted over from a spreadsheet, with a row the paste appended.
PASTED = "Adam\tJan\nEwa\tMaria\n"
ROW4_PASTED = "4;1850;15;;Adam;Jan;Kowalski;Kowalski;;;;s101.jpg;;;;;;57;"
ROW_APPENDED = ";;;;Ewa;Maria" + ";" * 13


# The configuration as the journey sets it, the proposal options left off.
CONFIGURATION = {"AutorID": "57", "UzupRok": "1", "UzupAkt": "1",
                 "PodpowiedziCzeste": "0", "PodpowiedziWspolne": "0"}

def index_bytes(*rows):
    return "".join(line + "\r\n" for line in (HEADER,) + rows).encode("utf-8")


SAVED = index_bytes(ROW1, ROW2, ROW3_SAVED)
CLOSED = index_bytes(ROW1, ROW2, ROW3_CLOSED)
REOPENED = index_bytes(ROW1, ROW2, ROW3_CLOSED, ROW4)
EDITED = index_bytes(ROW1, ROW3_CLOSED, ROW4_PASTED, ROW_APPENDED)


class Journey:
    def __init__(self, app, artefacts):
        self.app = app
        self.artefacts = artefacts
        self.work = tempfile.mkdtemp(prefix="wpis-e2e-")
        self.config_home = os.path.join(self.work, "config")
        self.data_home = os.path.join(self.work, "data")  # the recovery journals
        self.scans = os.path.join(self.work, "skany")
        self.index = os.path.join(self.work, "parafia.b.csv")
        self.server = None
        self.process = None
        self.hands = None
        self.main = None
        self.shots = 0
        self.guide_pictures = None  # where the guide's pictures go, when asked for

    # --- Plumbing ---

    @contextlib.contextmanager
    def step(self, name):
        print(f"-- {name}", flush=True)
        started = time.monotonic()
        try:
            yield
        except StepFailed as failure:
            raise StepFailed(f"{name}: {failure}") from None
        print(f"   done in {time.monotonic() - started:.1f} s", flush=True)

    def environment(self):
        env = {k: v for k, v in os.environ.items()
               if k not in ("QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "XDG_CURRENT_DESKTOP",
                            "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION",
                            "WAYLAND_DISPLAY", "SESSION_MANAGER")}
        runtime = os.path.join(self.work, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env.update(DISPLAY=self.server.display, QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=self.config_home, XDG_RUNTIME_DIR=runtime,
                   XDG_DATA_HOME=self.data_home)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        return env

    def start(self, name):
        log = open(os.path.join(self.artefacts, f"{name}-program.log"), "wb")
        self.process = subprocess.Popen([self.app], env=self.environment(), cwd=self.work,
                                        stdout=log, stderr=subprocess.STDOUT)
        log.close()
        self.hands = Hands(self.server, self.process.pid)
        self.main = self.hands.wait_window(re.escape(START_CAPTION), timeout=120)
        _, _, self.width, self.height = self.hands.geometry(self.main)
        self.hands.focus(self.main)

    def wait_ended(self, name):
        poll("the program to end", lambda: self.process.poll() is not None, timeout=120)
        log = open(os.path.join(self.artefacts, f"{name}-program.log"), "rb").read()
        for alarm in (b"ERROR: AddressSanitizer", b"runtime error:"):
            if alarm in log:
                raise StepFailed(f"the sanitizers reported an error; see {name}-program.log")
        if self.process.returncode != 0:
            raise StepFailed(f"the program ended with code {self.process.returncode}")
        self.process = None

    def shot(self, name, guide=None):
        """A screenshot into the artefacts; one the guide shows goes to its pictures too."""
        self.shots += 1
        path = os.path.join(self.artefacts, f"{self.shots:02d}-{name}.png")
        self.hands.screenshot(self.main, path)
        if guide and self.guide_pictures:
            shutil.copyfile(path, os.path.join(self.guide_pictures, f"{guide}.png"))
        return path

    def keys(self, script):
        """Types text and presses keys; <...> holds xdotool key names, the rest is typed."""
        for match in re.finditer(r"<([^>]+)>|([^<]+)", script):
            if match[1]:
                self.hands.key(*match[1].split())
            else:
                self.hands.type(match[2])

    def open_menu(self, to_the_right=0):
        """Clicks the first menu title; Right then walks along the menu bar with the first
        item of each menu active. A menu opened by the click alone has no active item."""
        self.hands.click(self.main, 20, 9)
        self.hands.wait_popup({self.main})
        if to_the_right:
            self.hands.key(*["Right"] * to_the_right)

    def answer_file_dialog(self, title, path):
        dialog = self.hands.wait_window(title)
        self.hands.focus(dialog)
        # The file name field has the focus when the dialog opens.
        self.keys(f"<ctrl+a>{path}<Return>")
        self.hands.wait_gone(dialog)
        self.hands.focus(self.main)

    def view_box(self):
        """A rectangle well inside the scan view, right of the scans panel, above the table."""
        left, top = PANEL_WIDTH + 20, 30
        return left, top, self.width - left - 10, self.height - GRID_HEIGHT - 40 - top

    def view(self):
        return self.hands.pixels(self.main).region(self.view_box())

    def wait_view(self, what, accept, timeout=60.0):
        def probe():
            pixels = self.view()
            return pixels if accept(pixels) else None
        return poll(what, probe, timeout)

    def wait_file(self, path, expected, timeout=60.0):
        def probe():
            try:
                with open(path, "rb") as f:
                    return f.read() == expected
            except OSError:
                return False
        try:
            poll(f"{os.path.basename(path)} to hold the expected rows", probe, timeout)
        except StepFailed:
            raise StepFailed(describe_difference(path, expected)) from None

    def click_first_cell(self):
        """The first visible cell ("rok") of data row 1, under the table's header row."""
        self.hands.click(self.main, 25, self.height - GRID_HEIGHT + 28)

    def put_on_clipboard(self, text):
        """Hands the text to xclip, which keeps the X clipboard until the server stops."""
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode("utf-8"),
                       env=self.hands.env, stdout=subprocess.DEVNULL, check=True, timeout=30)
        poll("the text on the X clipboard", lambda: subprocess.run(
            ["xclip", "-selection", "clipboard", "-o"], env=self.hands.env, capture_output=True,
            timeout=30).stdout == text.encode("utf-8"))

    def settings(self):
        parser = configparser.ConfigParser(interpolation=None, strict=False)
        parser.optionxform = str
        parser.read(os.path.join(self.config_home, "KRQ", "Wpisownik.conf"), encoding="utf-8")
        return {section: dict(parser[section]) for section in parser.sections()}

    # --- The journey ---

    def run(self):
        with self.step("X server, scans and settings"):
            self.server = XServer(os.path.join(self.artefacts, "xvfb.log"))
            self.server.xlib.bind_keysyms(POLISH_KEYSYMS)
            print(f"   display {self.server.display}, scans {make_scans(self.scans)}", flush=True)
        self.first_session()
        self.second_session()

    def first_session(self):
        with self.step("first start"):
            self.start("first")
            if self.settings().get("General"):
                raise StepFailed("the settings were not fresh")
            self.shot("start-page", guide="strona-startowa")

        with self.step("Konfiguracja: the indexer's ID and both fill options"):
            self.open_menu(to_the_right=4)  # past "Edycja", "Wpisywanie" and "Skany"
            self.hands.key("Up", "Return")  # the last item of "Ustawienia"
            dialog = self.hands.wait_window("Konfiguracja")
            self.hands.focus(dialog)
            self.hands.click(dialog, 168, 27)  # the ID field
            self.keys("<ctrl+a>57<Tab><space><Tab><space>")
            self.hands.key("Return")
            self.hands.wait_gone(dialog)
            self.hands.focus(self.main)
            poll("the configuration in the settings file",
                 lambda: self.settings().get("General") == CONFIGURATION)

        with self.step("Otwórz folder ze zdjęciami, the first scan"):
            self.open_menu(to_the_right=3)
            self.hands.key("Return")  # the first item of "Skany"
            self.answer_file_dialog("Znajdź katalog|Find Directory", self.scans)
            self.hands.click(self.main, 60, 100)  # into the scans tree
            self.hands.key("Home", "Down", "Down")  # the folder, its subfolder, s001.jpg
            self.first_scan = self.wait_view(
                "the first scan in colour",
                lambda p: not Picture.is_grey(p) and Picture.distinct_colours(p) > 1000)
            self.shot("first-scan", guide="skan")

        with self.step("Nowy indeks urodzeń"):
            self.open_menu()
            self.hands.key("Down", "Return")
            self.answer_file_dialog("Wybierz nazwę pliku", self.index)
            self.hands.wait_title(self.main, re.escape(f"{TITLE_PREFIX} ({self.index})"))
            if os.path.exists(self.index):
                raise StepFailed("a new index was written before it was saved")

        with self.step("first entry, cell by cell with Tab; Down appends the second"):
            self.click_first_cell()
            self.keys('1850<Tab>12<Tab><Tab>Jan<Tab><Tab>Kowalski<Tab>Kowalski<Tab><Tab>M<Tab>'
                      'Zagórze<Tab><Tab>zob. "akt 13"<Tab><Tab>Józef<Tab>Anna<Tab>Nowak<Down>')

        with self.step("second entry, the scan moved and zoomed between cells"):
            self.keys("<Home><Tab><Tab><Tab>Maria<Tab>")
            before = self.view()
            self.hands.key("alt+Right")
            self.wait_view("Alt+Right to move the scan", lambda p: p != before)
            self.hands.key("alt+Left")
            self.wait_view("Alt+Left to move it back", lambda p: p == before)
            self.hands.key("alt+Up")  # at the top already: nothing moves, the cell stays
            self.hands.key("alt+minus")
            self.wait_view("Alt+minus to zoom out", lambda p: p != before)
            self.shot("zoomed-out")
            self.hands.key("alt+equal")
            self.wait_view("Alt+equals to zoom back in", lambda p: p == before)
            # "Kow" and "Zag" are completed from the first entry; Tab accepts the proposal.
            self.keys("<Tab>Nowak<Tab>Kow<Tab><Tab>K<Tab>Zag<Tab>")

        with self.step("Ctrl+Down: the next scan, and a row for it"):
            self.hands.key("ctrl+Down")
            self.wait_view("the next scan, in grey",
                           lambda p: Picture.is_grey(p) and Picture.distinct_colours(p) > 50)
            self.shot("next-scan")

        with self.step("third entry, cell by cell with Enter"):
            self.keys("<Home><Return><Return><Return>Piotr<Return><Return>Kow<Return>")

        with self.step("Ctrl+S"):
            self.hands.key("ctrl+s")
            self.wait_file(self.index, SAVED)
            if os.path.exists(self.index + ".kopia"):
                raise StepFailed("the first save of a new index made a backup")
            self.shot("typed", guide="wpisane")

        with self.step("one more cell, then close the window answering Yes"):
            self.keys("Kowalska<Return>")  # over the filled "nazwisko (wsp)"
            self.hands.request_close(self.main)
            question = self.hands.wait_window("Pytanie")
            self.hands.focus(question)
            self.hands.key("Return")
            self.wait_ended("first")

        with self.step("the file, its backup and the settings after the first run"):
            self.wait_file(self.index, CLOSED, timeout=0)
            self.wait_file(self.index + ".kopia", SAVED, timeout=0)
            general = self.settings().get("General")
            if general != CONFIGURATION:
                raise StepFailed(f"the settings file holds {general}")

    def second_session(self):
        with self.step("second start, the scans folder again"):
            self.start("second")
            self.open_menu(to_the_right=3)
            self.hands.key("Return")
            self.answer_file_dialog("Znajdź katalog|Find Directory", self.scans)

        with self.step("a scan in the subfolder, the damaged scan, the subfolder's again"):
            self.hands.click(self.main, 60, 100)
            self.hands.key("Home", "Down", "Right", "Down")  # opens r1851, takes s101.jpg
            coloured = self.wait_view(
                "the subfolder's scan",
                lambda p: not Picture.is_grey(p) and Picture.distinct_colours(p) > 1000)
            if coloured == self.first_scan:
                raise StepFailed("the subfolder's scan looks like the first one")
            self.shot("subfolder-scan")
            self.hands.key("End")  # s003.jpg, the damaged one, last in the tree
            self.wait_view("an empty view for the damaged scan",
                           lambda p: Picture.distinct_colours(p) == 1)
            self.shot("damaged-scan")
            self.hands.key("Home", "Down", "Down")
            self.wait_view("the subfolder's scan again", lambda p: p == coloured)

        with self.step("Otwórz indeks"):
            self.open_menu()
            # past the three new indexes and "Odzyskaj zmiany..."
            self.hands.key(*["Down"] * 5, "Return")
            self.answer_file_dialog("Otwórz|Open", self.index)
            self.hands.wait_title(self.main, re.escape(f"{TITLE_PREFIX} ({self.index})"))
            self.shot("reopened")

        with self.step("a fourth entry below the reopened rows, Ctrl+S"):
            self.click_first_cell()
            # Down on the last row appends; "Kow" is completed from the rows read.
            # Up to the first row wherever the click landed, then down past the last.
            self.keys("<Up><Up><Up><Down><Down><Down><Home><Tab><Tab><Tab>Zofia<Tab><Tab>Kow<Tab>"
                      "<ctrl+s>")
            self.wait_file(self.index, REOPENED)
            self.wait_file(self.index + ".kopia", SAVED, timeout=0)
            self.shot("fourth-entry")

        with self.step("Ctrl+Delete, a block from the X clipboard, Ctrl+Z on a cell, Ctrl+S"):
            self.keys("<Up><Up><ctrl+Delete>")  # the second entry goes
            self.put_on_clipboard(PASTED)
            # Over the fourth entry's first names; the block's second row is appended.
            self.keys("<Down><Home><Tab><Tab><Tab><ctrl+v>")
            # A surname typed into the appended row and taken back: first the "nazwisko (wsp)"
            # it filled when Tab reached that, then the surname.
            self.keys("<Down><Tab><Tab>Wrona<Tab><ctrl+z><ctrl+z><ctrl+s>")
            self.wait_file(self.index, EDITED)
            self.wait_file(self.index + ".kopia", SAVED, timeout=0)
            saved_at = os.stat(self.index).st_mtime_ns
            self.shot("edited")

        with self.step("close the window answering No"):
            self.hands.request_close(self.main)
            question = self.hands.wait_window("Pytanie")
            self.hands.focus(question)
            self.hands.key("Escape")
            self.wait_ended("second")
            self.wait_file(self.index, EDITED, timeout=0)
            if os.stat(self.index).st_mtime_ns != saved_at:
                raise StepFailed("answering No wrote the index all the same")

    def finish(self, failed):
        if failed and self.hands and self.server:
            with contextlib.suppress(Exception):
                subprocess.run(["import", "-window", "root",
                                os.path.join(self.artefacts, "failure-screen.png")],
                               env=self.hands.env, timeout=60)
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.server:
            self.server.stop()
        for name in ("parafia.b.csv", "parafia.b.csv.kopia"):
            with contextlib.suppress(OSError):
                shutil.copy(os.path.join(self.work, name), self.artefacts)
        with contextlib.suppress(OSError):
            shutil.copy(os.path.join(self.config_home, "KRQ", "Wpisownik.conf"), self.artefacts)
        shutil.rmtree(self.work, ignore_errors=True)


def describe_difference(path, expected):
    try:
        with open(path, "rb") as f:
            actual = f.read()
    except OSError as error:
        return f"{path} cannot be read: {error}"
    want = expected.decode("utf-8").split("\r\n")
    got = actual.decode("utf-8", errors="replace").split("\r\n")
    lines = [f"{os.path.basename(path)} differs from what was typed:"]
    for number in range(max(len(want), len(got))):
        w = want[number] if number < len(want) else "(no line)"
        g = got[number] if number < len(got) else "(no line)"
        if w != g:
            lines += [f"  line {number + 1} expected: {w!r}", f"  line {number + 1} found:    {g!r}"]
    if len(lines) == 1:
        lines.append("  (the same lines, other line ends or bytes)")
    return "\n".join(lines)


def main(journey_class=Journey, description=__doc__):
    parser = argparse.ArgumentParser(description=description.split("\n\n")[0])
    parser.add_argument("--app", required=True, help="the built wpisownik program")
    parser.add_argument("--artefacts", required=True, help="folder for screenshots and logs")
    parser.add_argument("--guide-pictures", help="folder for the screenshots the guide shows")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "import", "xclip"):
        if not shutil.which(tool):
            print(f"{tool} is missing: scripts/install-deps installs it", file=sys.stderr)
            return 1
    shutil.rmtree(args.artefacts, ignore_errors=True)
    os.makedirs(args.artefacts)
    journey = journey_class(os.path.abspath(args.app), args.artefacts)
    if args.guide_pictures:
        os.makedirs(args.guide_pictures, exist_ok=True)
        journey.guide_pictures = os.path.abspath(args.guide_pictures)
    failed = True
    try:
        journey.run()
        failed = False
    except StepFailed as failure:
        print(f"FAILED: {failure}", file=sys.stderr, flush=True)
    finally:
        journey.finish(failed)
    print(f"screenshots and logs: {args.artefacts}", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
