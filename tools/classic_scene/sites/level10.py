"""Level 10 of the older flow: its task comes with the next jobs; until then it stands as
a site (its board in the yard)."""

from .parts import *


def site():
    return placeholder_site(10, 0, ORANGE)
