"""The puzzles' aids on the game zone: the hint's sparks along the shot's path
(the target marker of the target bonus ends the line), and the hint's words.

The game places these itself (no map):

  hint spark        18 x 18 glow, drawn every fifth point of the path, z 209
  puzzle tabs       UNDO 490..554, RESTART 560..640, HINT 646..710, y 0..18:
                    tabs like MENU's hanging from the panel's top edge, left of
                    it, shown in puzzles only; frames 0..2 rest / hover / pressed
  assisted mark     16 x 16 lifebuoy right of a records row's score (x 597..613),
                    z 125: the result took help (undo, hints, ...)
  level tile        46 x 40, frames 0..2 a level solved (rest / hover / pressed),
                    3..5 reached, 6..8 locked (a padlock, dimmed); the game writes
                    the number and the fewest shots or the checkpoint score
  levels key        34 x 34 right of each mode button of the game type screen
                    (x 524; middle y 176, 236, 296): a grid of tiles, 3 frames
  statistics line   after a puzzle level, under the best combo (middle y 364):
                    the shots undone, the restarts and the hints it took
  hint words        over the field, centred at x 400, middle y 470: "Thinking..."
                    while the solver searches, "Swap first" with a hint that
                    fires the next ball, "No way found in time" when the search
                    ended without one
"""
from . import core, dialogs, menus, spr, zone

FOLDER = "graphics/puzzle/"
SPARK = 18
Z_SPARK = 209
Z_TEXT = 1005
WORDS_MIDDLE = 470
SPARK_RGB = (1.0, 0.9, 0.45)

TEXTS = ["hint_thinking", "hint_swap", "hint_none", "stat_aids"]
STAT_AIDS_MIDDLE = 364
# name, label, left, width (the game's hit zones are the same boxes)
TABS = (("puzzle_undo", "UNDO", 490, 64), ("puzzle_restart", "RESTART", 560, 80), ("puzzle_hint", "HINT", 646, 64))
Z_TAB = 102


def write_texts():
    for name, words, color in (("hint_thinking", "Thinking%1;", dialogs.LABEL_TEXT),
                               ("hint_swap", "Swap first, then fire", dialogs.GOLD_TEXT),
                               ("hint_none", "No way found in time", dialogs.WARM_TEXT)):
        core.write_text("text/%s.txt" % name, dialogs.text_lines(name, [
            ({"font": "font_crystal1", "size": 0.9, "x": 400, "y": dialogs._y("font_crystal1", 0.9, WORDS_MIDDLE),
              "z": Z_TEXT, "align": "center", "color": color, "leading": 0}, [words])], "puzzles.py"))


def write_stat_aids():
    """The statistics' line under the best combo after a puzzle: what help the level took."""
    core.write_text("text/stat_aids.txt", dialogs.text_lines("stat_aids", [
        ({"font": "font_crystal1", "size": 0.8, "x": 400, "y": dialogs._y("font_crystal1", 0.8, STAT_AIDS_MIDDLE),
          "z": 1012, "align": "center", "color": dialogs.LABEL_TEXT, "leading": 0},
         ["Undone %1;    Restarts %2;    Hints %3;"])], "puzzles.py"))


def assisted_mark():
    """A small lifebuoy: amber and white quarters round a hole, with a soft shadow."""
    W = 16 + 2 * 2

    def paint(c):
        cx = cy = W / 2.0
        for quarter in range(4):
            a0 = quarter * 1.5708 + 0.785
            c.new_path()
            c.arc(cx, cy, 7.0, a0, a0 + 1.5708)
            c.arc_negative(cx, cy, 3.4, a0 + 1.5708, a0)
            c.close_path()
            c.set_source_rgba(*((1.0, 0.62, 0.22, 1) if quarter % 2 == 0 else (0.95, 0.96, 1.0, 1)))
            c.fill()
        c.set_line_width(0.8)
        c.set_source_rgba(0.25, 0.1, 0.0, 0.9)
        c.arc(cx, cy, 7.0, 0, 6.2832)
        c.stroke()
        c.arc(cx, cy, 3.4, 0, 6.2832)
        c.stroke()
    face = core.draw(W, W, paint, scale=3)
    img = core.blank(W, W)
    core.over(img, core.shadow(face, 1, 1, 1.2, 0.6))
    core.over(img, face)
    return img


TILE_W, TILE_H = 46, 40
LEVELS_KEY = 34
SOLVED = ((0.16, 0.58, 0.52), (0.04, 0.22, 0.24), (0.3, 1.0, 0.8))
LOCKED = ((0.22, 0.24, 0.32), (0.08, 0.09, 0.13), (0.5, 0.55, 0.7))


def _padlock(c, cx, cy):
    c.set_source_rgba(0.75, 0.78, 0.88, 0.9)
    c.set_line_width(1.8)
    c.arc(cx, cy - 3, 4.2, 3.1416, 0)
    c.stroke()
    core.rounded_rect(c, cx - 6, cy - 3, 12, 9, 2)
    c.fill()


def level_tiles():
    frames = []
    for palette, seed in ((SOLVED, 900), (menus.PALETTE["main"], 910), (LOCKED, 920)):
        for state in range(3):
            img = menus.key_face(TILE_W, TILE_H, palette, state, seed)
            if palette is LOCKED:
                W, H = TILE_W + 2 * menus.KEY_PAD, TILE_H + 2 * menus.KEY_PAD
                core.over(img, core.draw(W, H, lambda c: _padlock(c, W - 13, 14), scale=3))
            frames.append(img)
    return frames


def _grid_glyph(c, cx, cy):
    c.set_source_rgba(0.9, 0.96, 1.0, 1)
    for row in range(3):
        for col in range(3):
            core.rounded_rect(c, cx - 9 + 6.5 * col, cy - 9 + 6.5 * row, 5, 5, 1.2)
    c.fill()


def levels_key():
    out = []
    W = LEVELS_KEY + 2 * menus.KEY_PAD
    for state in range(3):
        img = menus.key_face(LEVELS_KEY, LEVELS_KEY, menus.PALETTE["main"], state, 930)
        shift = 1 if state == 2 else 0
        core.over(img, core.draw(W, W, lambda c: _grid_glyph(c, W / 2.0 + shift, W / 2.0 + shift), scale=3))
        out.append(img)
    return out


def make_all():
    P = {}
    rel = spr.image(FOLDER + "hint_dot.png", core.glow_dot(SPARK, SPARK_RGB, core=0.6, falloff=1.3))
    P["hint_dot"] = spr.write(FOLDER + "hint_dot.spr", [[spr.part(rel, SPARK, SPARK, 16, x=-SPARK // 2,
                                                                    y=-SPARK // 2)]],
                              z=Z_SPARK, width=SPARK, height=SPARK)
    for name, label, left, width in TABS:
        rel = spr.image(FOLDER + name + ".png", core.sheet(zone.menu_mini_frames(label, width), 1))
        P[name] = spr.write(FOLDER + name + ".spr", [[spr.part(rel, width, zone.MENU_MINI[3], 32)]], z=Z_TAB)
    pad = menus.KEY_PAD
    rel = spr.image(FOLDER + "level_tile.png", core.sheet(level_tiles(), 3))
    P["level_tile"] = spr.write(FOLDER + "level_tile.spr", [[spr.part(rel, TILE_W + 2 * pad, TILE_H + 2 * pad, 64,
                                                                      x=-pad, y=-pad)]],
                                z=130, width=TILE_W, height=TILE_H)
    rel = spr.image(FOLDER + "levels_key.png", core.sheet(levels_key(), 3))
    P["levels_key"] = spr.write(FOLDER + "levels_key.spr", [[spr.part(rel, LEVELS_KEY + 2 * pad, LEVELS_KEY + 2 * pad,
                                                                      64, x=-pad, y=-pad)]],
                                z=130, width=LEVELS_KEY, height=LEVELS_KEY)
    rel = spr.image(FOLDER + "record_assisted.png", assisted_mark())
    P["record_assisted"] = spr.write(FOLDER + "record_assisted.spr", [[spr.part(rel, 20, 20, 32, x=-2, y=-2)]],
                                     z=125, width=16, height=16)
    write_texts()
    write_stat_aids()
    return P
