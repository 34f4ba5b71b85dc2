"""Level 1 of the older flow: its task is still to come; its board stands in the yard."""

from .parts import *


def site():
    return placeholder_site(1, 0, ORANGE)
