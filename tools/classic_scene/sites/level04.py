"""Level 4 of the older flow: its task is still to come; its board stands in the yard."""

from .parts import *


def site():
    return placeholder_site(4, 0, ORANGE)
