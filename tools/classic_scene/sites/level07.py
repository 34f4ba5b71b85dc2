"""Level 7 of the older flow: its task is still to come; its board stands in the yard."""

from .parts import *


def site():
    return placeholder_site(7, 0, ORANGE)
