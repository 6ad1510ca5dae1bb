"""The puzzles' aids on the game zone: the hint's sparks along the shot's path
(the target marker of the target bonus ends the line), and the hint's words.

The game places these itself (no map):

  hint spark        18 x 18 glow, drawn every fifth point of the path, z 209
  hint words        over the field, centred at x 400, middle y 470: "Thinking..."
                    while the solver searches, "Swap first" with a hint that
                    fires the next ball, "No way found in time" when the search
                    ended without one
"""
from . import core, dialogs, spr

FOLDER = "graphics/puzzle/"
SPARK = 18
Z_SPARK = 209
Z_TEXT = 1005
WORDS_MIDDLE = 470
SPARK_RGB = (1.0, 0.9, 0.45)

TEXTS = ["hint_thinking", "hint_swap", "hint_none"]


def write_texts():
    for name, words, color in (("hint_thinking", "Thinking%1;", dialogs.LABEL_TEXT),
                               ("hint_swap", "Swap first, then fire", dialogs.GOLD_TEXT),
                               ("hint_none", "No way found in time", dialogs.WARM_TEXT)):
        core.write_text("text/%s.txt" % name, dialogs.text_lines(name, [
            ({"font": "font_crystal1", "size": 0.9, "x": 400, "y": dialogs._y("font_crystal1", 0.9, WORDS_MIDDLE),
              "z": Z_TEXT, "align": "center", "color": color, "leading": 0}, [words])], "puzzles.py"))


def make_all():
    P = {}
    rel = spr.image(FOLDER + "hint_dot.png", core.glow_dot(SPARK, SPARK_RGB))
    P["hint_dot"] = spr.write(FOLDER + "hint_dot.spr", [[spr.part(rel, SPARK, SPARK, 16, x=-SPARK // 2,
                                                                    y=-SPARK // 2)]],
                              z=Z_SPARK, width=SPARK, height=SPARK)
    write_texts()
    return P
