"""The ten levels' content, child n-1 of /Levels for "LevelNo" n; each module gives one."""

from . import (level01, level02, level03, level04, level05, level06, level07, level08, level09,
               level10)

MODULES = [level01, level02, level03, level04, level05, level06, level07, level08, level09,
           level10]


def sites():
    return [m.site() for m in MODULES]
