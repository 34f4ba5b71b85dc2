"""Level 9 of the older flow: its task is still to come; its board stands in the yard."""

from .parts import *


def site():
    return placeholder_site(9, 0, ORANGE)
