"""The level sites under /Levels: child n-1 is the site of level n, and child 0 of a site is
its start marker. Each level's site is one module of this package."""

from . import (level01, level02, level03, level04, level05, level06, level07, level08,
               level09, level10)

LEVELS = [level01, level02, level03, level04, level05, level06, level07, level08, level09,
          level10]


def sites():
    return [level.site() for level in LEVELS]
