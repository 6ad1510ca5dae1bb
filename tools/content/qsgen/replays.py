"""Watching replays: the playback bar over the game zone, the watch keys of the
records' rows and the game's dialogs, and the marks of a record whose replay is
missing or no longer plays to its result.

The game places these objects itself (no map), at the places named here:

  playback bar      470 x 40 at 242, 2 (above the progress label, left of MENU)
                    keys at y 8: pause 250, step 288, 1x 334, 2x 372, 4x 410,
                    16x 448, leave 674; the word at 494 (left), the step
                    counter the game writes ends at 662
  bar keys          34 x 28, frames 0..2 rest / hover / pressed, 3..5 the same
                    lit (the speed chosen; the pause key's "play" face)
  row key           24 x 20 right of a records row (x 622), frames 0..2 a
                    replay to watch, 3..5 one that now plays otherwise
  row mark          20 x 20 in the same place: frame 0 no replay kept,
                    frame 1 a replay that cannot be played here
  dialog key        92 x 30 ("REPLAY"), frames 0..2, in the dialogs' button row
  records legend    along the table's foot (middle y 450): the amber key at
                    x 198, the unplayable mark at 358, the no-replay mark at
                    494, each with its words 28 pixels to its right

Depths: the bar 1100, its keys 1104, its texts 1112 (above every dialog);
the row keys and marks 125, just above the records' table.
"""
from . import core, dialogs, material, menus, spr

FOLDER = "graphics/replay/"
BAR = (242, 2, 470, 40)
KEY_W, KEY_H = 34, 28
ROW_KEY_W, ROW_KEY_H = 24, 20
MARK = 20
DIALOG_KEY_W, DIALOG_KEY_H = 92, 30
Z_BAR, Z_KEY, Z_TEXT, Z_ROW = 1100, 1104, 1112, 125
PAD = 3
WORD_X = 494

BLUE = menus.PALETTE["main"]
LIT = ((0.16, 0.58, 0.52), (0.04, 0.22, 0.24), (0.3, 1.0, 0.8))
AMBER = ((0.78, 0.5, 0.14), (0.34, 0.16, 0.04), (1.0, 0.78, 0.35))
GLYPH = (0.9, 0.96, 1.0)

TEXTS = ["replay_bar", "replay_paused", "replay_ended", "replay_forced", "replay_legend"]
LEGEND_Y = 450
LEGEND = ((198, "PLAYS OTHERWISE"), (358, "CAN'T PLAY"), (494, "NO REPLAY"))


def _rect(x, y, w, h, r):
    return lambda ctx: (core.rounded_rect(ctx, x, y, w, h, r), ctx.fill())


def _key(w, h, palette, state, seed, glyph):
    """A rounded key in the menus' style with a glyph drawn by glyph(ctx, cx, cy)."""
    W, H = w + 2 * PAD, h + 2 * PAD
    img = menus.key_face(w, h, palette, state, seed)
    shift = 1 if state == 2 else 0
    cx, cy = W / 2.0 + shift, H / 2.0 + shift

    def paint(c):
        c.set_source_rgba(*(GLYPH + (1,)))
        glyph(c, cx, cy)
    core.over(img, core.draw(W, H, paint, scale=3))
    return img


def _play(c, cx, cy, s=1.0):
    c.move_to(cx - 5 * s, cy - 7 * s)
    c.line_to(cx + 7 * s, cy)
    c.line_to(cx - 5 * s, cy + 7 * s)
    c.close_path()
    c.fill()


def _pause(c, cx, cy):
    for dx in (-6, 2):
        c.rectangle(cx + dx, cy - 7, 4, 14)
    c.fill()


def _step(c, cx, cy):
    _play(c, cx - 3, cy, 0.85)
    c.rectangle(cx + 5, cy - 6, 3, 12)
    c.fill()


def _leave(c, cx, cy):
    c.set_line_width(3.2)
    c.set_line_cap(1)
    for a, b in (((-6, -6), (6, 6)), ((6, -6), (-6, 6))):
        c.move_to(cx + a[0], cy + a[1])
        c.line_to(cx + b[0], cy + b[1])
    c.stroke()


def _labelled(w, h, palette, state, seed, text, size=13, icon=None):
    img = _key(w, h, palette, state, seed, icon or (lambda c, cx, cy: None))
    lab = material.label(text, size, rgb=(1, 1, 1) if state == 1 else GLYPH, spacing=1.0,
                         glow=palette[2] if state == 1 else None)
    lh, lw = lab.shape[:2]
    shift = 1 if state == 2 else 0
    H, W = img.shape[:2]
    x = (W - lw) // 2 + shift + (8 if icon else 0)
    core.over(img, lab, x, (H - lh) // 2 + shift)
    return img


def bar_plate():
    x, y, w, h = BAR
    W, H = w + 2 * dialogs.PLATE_MARGIN, h + 2 * dialogs.PLATE_MARGIN
    m = material.mask_of(W, H, _rect(dialogs.PLATE_MARGIN, dialogs.PLATE_MARGIN, w, h, 12))
    img = core.blank(W, H)
    core.over(img, core.shadow(core.tint_mask(m, (0, 0, 0)), 2, 3, 4, 0.7))
    core.over(img, material.plate(m, 710, top=(0.12, 0.16, 0.34), bottom=(0.03, 0.04, 0.12), bevel=2.2, grain=0.03,
                                  gloss=0.35))
    M = dialogs.PLATE_MARGIN
    core.over(img, material.metal_rim(W, H, lambda c: core.rounded_rect(c, M + 1, M + 1, w - 2, h - 2, 11),
                                      width=2.0, seed=9))
    core.add(img, material.glow_line(W, H, lambda c: core.rounded_rect(c, M + 4, M + 4, w - 8, h - 8, 8),
                                     width=0.8, blur=1.5, strength=0.45))
    return img


def mark_frames():
    out = []
    W = MARK + 2 * PAD

    def missing(c):
        c.set_line_width(2.2)
        c.set_source_rgba(0.6, 0.66, 0.8, 0.85)
        c.arc(W / 2.0, W / 2.0, 7.5, 0, 6.2832)
        c.stroke()
        c.move_to(W / 2.0 - 4.5, W / 2.0)
        c.line_to(W / 2.0 + 4.5, W / 2.0)
        c.stroke()

    def broken(c):
        c.move_to(W / 2.0, PAD + 1)
        c.line_to(W - PAD - 0.5, W - PAD - 2)
        c.line_to(PAD + 0.5, W - PAD - 2)
        c.close_path()
        c.set_source_rgba(1.0, 0.66, 0.2, 1)
        c.fill()
        c.set_source_rgba(0.2, 0.08, 0.0, 1)
        c.rectangle(W / 2.0 - 1.2, PAD + 7, 2.4, 6.5)
        c.rectangle(W / 2.0 - 1.2, PAD + 15, 2.4, 2.4)
        c.fill()
    for paint in (missing, broken):
        face = core.draw(W, W, paint, scale=3)
        img = core.blank(W, W)
        core.over(img, core.shadow(face, 1, 1, 1.2, 0.6))
        core.over(img, face)
        out.append(img)
    return out


def write_texts():
    """The bar's word at the left of its counter: REPLAY, or what the replay is doing."""
    x, y, w, h = BAR
    middle = dialogs._y("font_crystal1", 0.9, y + h / 2.0)
    for name, word, color in (("replay_bar", "REPLAY", dialogs.GOLD_TEXT),
                              ("replay_paused", "PAUSED", dialogs.LABEL_TEXT),
                              ("replay_ended", "THE END", dialogs.GREEN_TEXT),
                              ("replay_forced", "FORCED", dialogs.WARM_TEXT)):
        core.write_text("text/%s.txt" % name, dialogs.text_lines(name, [
            ({"font": "font_crystal1", "size": 0.9, "x": WORD_X, "y": middle, "z": Z_TEXT, "align": "left",
              "color": color, "leading": 0}, [word])], "replays.py"))
    # the records' legend of the rows' keys and marks (the game places the pictures)
    core.write_text("text/replay_legend.txt", dialogs.text_lines("replay_legend", [
        ({"font": "font_crystal1", "size": 0.7, "x": x + 28, "y": dialogs._y("font_crystal1", 0.7, LEGEND_Y),
          "z": 200, "align": "left", "color": dialogs.LABEL_TEXT, "leading": 0}, [words])
        for x, words in LEGEND], "replays.py"))


def make_all():
    P = {}

    def proto(name, frames, pad, z, ts=64, **common):
        h, w = frames[0].shape[:2]
        rel = spr.image(FOLDER + name + ".png", core.sheet(frames, 1 if len(frames) <= 6 else 2))
        P[name] = spr.write(FOLDER + name + ".spr", [[spr.part(rel, w, h, ts, x=-pad, y=-pad)]], z=z, **common)

    rel = spr.image(FOLDER + "replay_bar.png", bar_plate())
    P["replay_bar"] = spr.write(FOLDER + "replay_bar.spr", [[spr.part(rel, 0, 0, 64, x=-dialogs.PLATE_MARGIN,
                                                                      y=-dialogs.PLATE_MARGIN)]], z=Z_BAR)
    glyphs = {"replay_pause": (_pause, _play), "replay_step": (_step, _step), "replay_leave": (_leave, _leave)}
    for i, (name, (rest, lit)) in enumerate(sorted(glyphs.items())):
        palette = menus.PALETTE["warm"] if name == "replay_leave" else BLUE
        frames = [_key(KEY_W, KEY_H, palette, s, 720 + 10 * i, rest) for s in range(3)]
        frames += [_key(KEY_W, KEY_H, LIT, s, 725 + 10 * i, lit) for s in range(3)]
        proto(name, frames, PAD, Z_KEY, width=KEY_W, height=KEY_H)
    for i, speed in enumerate((1, 2, 4, 16)):
        frames = [_labelled(KEY_W, KEY_H, BLUE, s, 760 + i, "%dx" % speed) for s in range(3)]
        frames += [_labelled(KEY_W, KEY_H, LIT, s, 770 + i, "%dx" % speed) for s in range(3)]
        proto("replay_speed%d" % speed, frames, PAD, Z_KEY, width=KEY_W, height=KEY_H)
    row = [_key(ROW_KEY_W, ROW_KEY_H, BLUE, s, 780, lambda c, cx, cy: _play(c, cx + 1, cy, 0.6)) for s in range(3)]
    row += [_key(ROW_KEY_W, ROW_KEY_H, AMBER, s, 784, lambda c, cx, cy: _play(c, cx + 1, cy, 0.6)) for s in range(3)]
    proto("replay_row_watch", row, PAD, Z_ROW, ts=32, width=ROW_KEY_W, height=ROW_KEY_H)
    proto("replay_row_mark", mark_frames(), PAD, Z_ROW, ts=32, width=MARK, height=MARK)
    dialog = [_labelled(DIALOG_KEY_W, DIALOG_KEY_H, dialogs.STYLES["secondary"], s, 790, "REPLAY", 12,
                        icon=lambda c, cx, cy: _play(c, cx - 30, cy, 0.6)) for s in range(3)]
    proto("replay_dialog_watch", dialog, PAD, dialogs.Z_BUTTON + 1, width=DIALOG_KEY_W, height=DIALOG_KEY_H)
    write_texts()
    return P
