"""The screens' builders: Rect, Text, labels, buttons, pedals, a dialog's frame and its row of
buttons. Every generator's screens are laid out on the 800 x 480 reference screen."""

from .colours import ACCENT, DARK_TEXT, LIGHT_TEXT
from .core import asset, bind, obj

__all__ = ["BOLD", "rect", "text", "label", "button", "pedal", "steer_button", "dim", "click",
           "button_row", "dialog_frame"]

BOLD = asset("fonts/DejaVuSans-Bold")


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None):
    r = {"type": "Rect", "anchor": list(anchor), "pos": list(pos), "size": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def text(value, size, color=LIGHT_TEXT, halign="center", valign="middle", bold=False,
         fit_down_to=None):
    """A Text component; with `fit_down_to` it shrinks down to that size until it fits its
    box."""
    t = {"type": "Text", "text": value, "fontSize": size, "color": color, "hAlign": halign,
         "vAlign": valign}
    if bold:
        t["font"] = BOLD
    if fit_down_to:
        t.update({"bestFit": True, "minFontSize": fit_down_to})
    return t


def label(name, value, size=16, color=LIGHT_TEXT, r=None, halign="center", valign="middle",
          bold=False, fit_down_to=None, active=True):
    """An object showing a text, in the box `r` (none: its parent's)."""
    comps = [r] if r else []
    comps.append(text(value, size, color, halign, valign, bold, fit_down_to))
    return obj(name, comps=comps, active=active)


def button(name, caption, r, on_click, color=ACCENT, text_color=DARK_TEXT, size=18,
           active=True, bold=False, fit_down_to=None, children=None):
    """A coloured button with its caption in a child "Label"; `children` go after it."""
    kids = [label("Label", caption, size, text_color, bold=bold, fit_down_to=fit_down_to)]
    if children:
        kids += children
    return obj(name, active=active, comps=[r, {"type": "Image", "color": color},
                                           {"type": "Button", "onClick": on_click}],
               children=kids)


def pedal(name, caption, r, color, down, up, bold=False):
    """A control held down (PointerEvents: `down` on press, `up` on release)."""
    return obj(name, comps=[r, {"type": "Image", "color": color},
                            {"type": "PointerEvents", "onPointerDown": down, "onPointerUp": up}],
               children=[label("Label", caption, 15, LIGHT_TEXT, bold=bold)])


def steer_button(name, caption, r, value, driven, bold=False):
    """A steering button: held, every machine of `driven` steers by `value` (-1 left, 1
    right); let go, straight again."""
    down = [bind(m, "CarController", "carbutton", value) for m in driven]
    up = [bind(m, "CarController", "carbutton", 0) for m in driven]
    return pedal(name, caption, r, [0.2, 0.25, 0.35, 0.85], down, up, bold)


def dim():
    """The backdrop of a dialog: it darkens the screen and keeps taps from what is behind."""
    return {"type": "Image", "color": [0, 0, 0, 0.55]}


def click():
    """The click sound of the scene's "Game play Sound"."""
    return bind("/Game play Sound", "SoundManager", "playClickSound")


def button_row(count, width, gap, y, height=46):
    """The rects of `count` buttons in a row centred along the bottom of their box, `gap`
    apart, their bottom edges `y` below the box's (+y down: -20 is 20 pixels up inside)."""
    x0 = -((count - 1) * (width + gap)) / 2
    return [rect((0.5, 1), (x0 + i * (width + gap), y), (width, height), (0.5, 1))
            for i in range(count)]


def dialog_frame(name, box_size, box_color, children, comps=None):
    """A dialog, hidden: a dim backdrop over the whole canvas (with `comps` besides) and the
    "Box" of `box_size` in its middle holding `children`."""
    return obj(name, active=False, comps=[rect((0, 0, 1, 1), size=(0, 0)), dim()] + (comps or []),
               children=[obj("Box", comps=[rect(size=box_size),
                                           {"type": "Image", "color": box_color}],
                             children=children)])
