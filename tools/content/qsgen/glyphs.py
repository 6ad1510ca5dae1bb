"""The glyphs of the keys and pad buttons that press a dialog's buttons, shown at
a button's top left corner for the device last used (none for the mouse): a key
cap with its word for the keyboard, a round face button or a pill for a pad.

The game places them itself (no map): the glyph's middle 6 pixels in from the
button's left edge, on its top edge. Depth 1008, over the dialogs' buttons (1004)
and under their texts (1012).
"""
from . import core, material, shapes, spr

FOLDER = "graphics/glyphs/"
Z_GLYPH = 1008
H = 20
PAD = 2

# (name, caption, kind, colour of a pad button's face)
GLYPHS = [
    ("glyph_key_enter", "ENTER", "key", None),
    ("glyph_key_esc", "ESC", "key", None),
    ("glyph_pad_a", "A", "round", (0.25, 0.78, 0.32)),
    ("glyph_pad_b", "B", "round", (0.86, 0.26, 0.22)),
]


def _rect(x, y, w, h, r):
    return lambda ctx: (core.rounded_rect(ctx, x, y, w, h, r), ctx.fill())


def key_cap(caption):
    lab = material.label(caption, 10, rgb=(0.12, 0.14, 0.22), spacing=1.0)
    lh, lw = lab.shape[:2]
    w = max(H, lw + 8)
    W, Hh = w + 2 * PAD, H + 2 * PAD
    m = material.mask_of(W, Hh, _rect(PAD, PAD, w, H, 4))
    img = core.blank(W, Hh)
    core.over(img, core.shadow(core.tint_mask(m, (0, 0, 0), 1.0), 1, 2, 2, 0.6))
    core.over(img, material.plate(m, 70, top=(0.95, 0.96, 1.0), bottom=(0.66, 0.7, 0.8), bevel=1.6, grain=0,
                                  gloss=0.4))
    core.over(img, lab, (W - lw) // 2, (Hh - lh) // 2)
    return img, w


def round_button(caption, rgb):
    d = H + 2
    ball = shapes.sphere(d, rgb, spec_power=30)
    W = d + 2 * PAD
    img = core.blank(W, W)
    core.over(img, ball, PAD, PAD)
    lab = material.label(caption, 11, rgb=(1, 1, 1), spacing=1.0)
    lh, lw = lab.shape[:2]
    core.over(img, lab, (W - lw) // 2, (W - lh) // 2)
    return img, d


def make_all():
    P = {}
    for name, caption, kind, rgb in GLYPHS:
        img, w = key_cap(caption) if kind == "key" else round_button(caption, rgb)
        rel = spr.image(FOLDER + name + ".png", img)
        P[name] = spr.write(FOLDER + name + ".spr", [[spr.part(rel, 0, 0, 32, x=-PAD, y=-PAD)]], z=Z_GLYPH,
                            width=w, height=H if kind == "key" else w)
    return P
