"""Level 9 of the older flow: its task comes with the next jobs; until then it stands as
a site (its board in the yard)."""

from .parts import *


def site():
    return placeholder_site(9, 0, ORANGE)
