"""Builders shared by the scene generators: tools/gameplay_scene/ (GamePlay.json),
tools/classic_scene/ (the older flow's scenes and templates) and tools/make_settings_panel.py.
Each generator keeps its own content (places, layouts, texts, its screens' look) in its own
package; what they all build with is here:

    core.py      obj, block, group, ref, asset, bind, look, camera, look_rotation; the
                 --no-visuals switch
    colours.py   the world's colours and the colours the screens share
    ui.py        rect, text, label, button, pedal, dim, click; a dialog's frame and its row
                 of buttons
    machines.py  the layout every drivable machine has (machine_layout) and its arrow
    parts.py     scene objects both level scenes have ("Game play Sound")
    output.py    the generators' --no-visuals option and the writing of their files
"""
