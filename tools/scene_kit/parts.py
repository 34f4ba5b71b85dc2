"""Scene objects both level scenes have."""

from .core import asset, obj, ref

__all__ = ["gameplay_sound"]


def gameplay_sound(music_group=None):
    """"Game play Sound": the SoundManager with the game's clips on its own source, and the
    gameplay music on the child "Music" (in the mixer group `music_group` when given)."""
    music = {"type": "AudioSource", "clip": asset("sounds/music_gameplay"), "loop": True,
             "playOnAwake": True, "volume": 0.5}
    if music_group:
        music["group"] = music_group
    return obj("Game play Sound", comps=[
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "SoundManager", "source": ref("."), "source1": ref("./Music"),
         "buttonClip": asset("sounds/click"), "horn": asset("sounds/horn"),
         "gameoverclip": asset("sounds/jingle_gameover"),
         "gamecompleteclip": asset("sounds/jingle_complete"),
         "collision": asset("sounds/tool_loop"), "carbreak": asset("sounds/brake"),
         "BlastSound": asset("sounds/blast"), "drillSound": asset("sounds/drill"),
         "cuttersound": asset("sounds/cutter"), "firesound": asset("sounds/shot")},
    ], children=[obj("Music", comps=[music])])
