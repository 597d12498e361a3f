"""A folder of generated register scans: pages in colour and in grey, one in a subfolder, one
damaged beyond decoding."""

import os
import shutil
import subprocess

from xsession import StepFailed

_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf"

# Each page: its year and the entries written on it (act, given name, surname, parents).
_PAGES = {
    "s001.jpg": ("1850", [("12", "Jan", "Kowalski", "Józef i Anna z Nowaków"),
                          ("13", "Maria", "Nowak", "Kowalski")]),
    "s002.jpg": ("1850", [("14", "Piotr", "Kowalski", "Kowalski")]),
    "r1851/s101.jpg": ("1851", [("1", "Zofia", "Kowalska", "Kowalski")]),
}


def _convert():
    # The real ImageMagick first: a shell wrapper on the PATH may stand in front of it.
    for candidate in ("/usr/bin/convert", shutil.which("convert")):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    raise StepFailed("ImageMagick's convert is missing (scripts/install-deps installs it)")


def _page_command(target, year, entries, seed, grey):
    command = [_convert(), "-size", "1200x1600", "-seed", str(seed), "plasma:wheat-tan",
               "-blur", "0x1.5", "-modulate", "100,45"]
    if os.path.exists(_FONT):
        command += ["-font", _FONT]
    command += ["-fill", "#2b1d0e", "-pointsize", "46",
                "-annotate", "+60+95", f"Liber natorum {year}", "-stroke", "#5b4426",
                "-strokewidth", "3"]
    for x in (150, 420, 700):
        command += ["-draw", f"line {x},140 {x},1540"]
    for y in range(140, 1541, 140):
        command += ["-draw", f"line 40,{y} 1160,{y}"]
    command += ["-stroke", "none", "-pointsize", "36"]
    for row, (act, given, surname, parents) in enumerate(entries):
        y = 225 + row * 140
        for x, text in ((60, act), (170, given), (440, surname), (720, parents)):
            command += ["-annotate", f"+{x}+{y}", text]
    if grey:
        command += ["-colorspace", "Gray", "-type", "Grayscale"]
    return command + ["-quality", "85", target]


def _damage(source, target):
    """The start of a JPEG cut before its frame header: no decoder can make a picture of it."""
    with open(source, "rb") as f:
        data = f.read()
    frame = min((i for i in (data.find(b"\xff\xc0"), data.find(b"\xff\xc2")) if i > 0),
                default=-1)
    if frame <= 0:
        raise StepFailed(f"{source} has no frame header to cut before")
    with open(target, "wb") as f:
        f.write(data[:frame])


def make_scans(folder):
    """Writes the scans below folder and returns their names relative to it."""
    os.makedirs(os.path.join(folder, "r1851"), exist_ok=True)
    processes = []
    for seed, (name, (year, entries)) in enumerate(_PAGES.items(), start=7):
        command = _page_command(os.path.join(folder, name), year, entries, seed,
                                grey=name == "s002.jpg")
        processes.append((name, subprocess.Popen(command, stderr=subprocess.PIPE)))
    for name, process in processes:
        _, errors = process.communicate(timeout=300)
        if process.returncode != 0:
            raise StepFailed(f"making {name} failed: {errors.decode(errors='replace')}")
    _damage(os.path.join(folder, "s001.jpg"), os.path.join(folder, "s003.jpg"))
    return sorted(list(_PAGES) + ["s003.jpg"])
