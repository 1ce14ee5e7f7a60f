#!/usr/bin/env python3
"""Draws the tool cursors of the image window (32 x 32, transparent, black lines with a white
rim so that they show on any picture) with ImageMagick. Run in this folder; the pictures are
committed."""
import subprocess


def rimmed(*primitives, fill="none", width=1):
    """Each primitive drawn white and wide first, then black and thin over it."""
    args = ["-fill", fill, "-stroke", "white", "-strokewidth", str(width + 2)]
    for p in primitives:
        args += ["-draw", p]
    args += ["-stroke", "black", "-strokewidth", str(width)]
    for p in primitives:
        args += ["-draw", p]
    return args


CROSS = rimmed("line 15,2 15,28", "line 2,15 28,15")


def draw(name, *args):
    subprocess.run(["convert", "-size", "32x32", "xc:none", *args, name + ".png"], check=True)


def letter(name, text):
    draw(name, *CROSS, "-font", "DejaVu-Sans-Bold", "-pointsize", "11",
         "-fill", "white", "-stroke", "white", "-strokewidth", "3", "-draw", f"text 18,12 '{text}'",
         "-fill", "black", "-stroke", "none", "-draw", f"text 18,12 '{text}'")


for name, text in [("CROSSW", "W"), ("CROSSB", "B"), ("CROSSG", "G"), ("CROSSL", "L"),
                   ("CROSSD", "D"), ("CROSSN", "N")]:
    letter(name, text)
draw("CROSSRECT", *CROSS, *rimmed("rectangle 19,3 29,11"))

LENS = ["-fill", "#ffffffb0", "-stroke", "white", "-strokewidth", "4",
        "-draw", "circle 11,11 11,2", "-draw", "line 18,18 29,29",
        "-stroke", "black", "-strokewidth", "2", "-draw", "circle 11,11 11,2",
        "-strokewidth", "3", "-draw", "line 18,18 29,29",
        "-strokewidth", "2", "-draw", "line 7,11 15,11"]
draw("ZOOMIN", *LENS, "-draw", "line 11,7 11,15")
draw("ZOOMOUT", *LENS)

draw("CROP", *CROSS, *rimmed("line 6,22 6,6", "line 6,6 22,6", "line 9,25 25,25",
                             "line 25,25 25,9"))
draw("DOCROP", *rimmed("rectangle 5,5 26,26"), *rimmed("line 15,9 15,21", "line 9,15 21,15",
                                                       width=2))


def pipette(name, colour):
    draw(name, "-stroke", "white", "-strokewidth", "6", "-draw", "line 3,28 20,11",
         "-stroke", "black", "-strokewidth", "4", "-draw", "line 3,28 20,11",
         "-stroke", colour, "-strokewidth", "2", "-draw", "line 6,25 18,13",
         "-fill", "black", "-stroke", "white", "-strokewidth", "1", "-draw", "circle 23,8 23,3")


pipette("EYEDROPPER", "white")
pipette("FROMIMAGE", "#ff5050")

draw("RECTAREAINT", *CROSS, "-fill", "white", *rimmed("rectangle 18,3 29,12"),
     "-stroke", "black", "-draw", "line 18,3 29,12", "-draw", "line 18,12 29,3")
draw("RECTAREAEXT", *CROSS, "-fill", "white", *rimmed("rectangle 18,3 29,12"),
     "-stroke", "black", "-draw", "line 18,12 27,3", "-draw", "line 22,12 29,5")
POLY = "polygon 18,12 21,3 29,5 27,12"
draw("POLYAREAINT", *CROSS, *rimmed(POLY, fill="white"),
     "-stroke", "black", "-draw", "line 20,6 27,11", "-draw", "line 20,11 26,5")
draw("POLYAREAEXT", *CROSS, *rimmed(POLY, fill="white"),
     "-stroke", "black", "-draw", "line 20,11 27,5")
