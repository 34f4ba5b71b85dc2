"""Colours (RGBA, 0..1) of the world, and those the screens of every generator share."""

# The world
GRASS = [0.36, 0.6, 0.3, 1]
GRASS_N = [0.4, 0.62, 0.32, 1]
DIRT = [0.55, 0.45, 0.3, 1]
ROAD = [0.22, 0.22, 0.24, 1]
LINE = [0.95, 0.95, 0.9, 1]
WATER = [0.2, 0.45, 0.75, 1]
RIVERBED = [0.35, 0.32, 0.25, 1]
CONCRETE = [0.72, 0.72, 0.7, 1]
CONCRETE_DARK = [0.5, 0.5, 0.5, 1]
STEEL = [0.45, 0.47, 0.5, 1]
YELLOW = [0.98, 0.78, 0.1, 1]
ORANGE = [0.95, 0.5, 0.1, 1]
RED = [0.85, 0.15, 0.12, 1]
WHITE = [0.95, 0.95, 0.95, 1]
BLACK = [0.08, 0.08, 0.08, 1]
GLASS = [0.35, 0.55, 0.7, 1]
WOOD = [0.55, 0.35, 0.18, 1]
BRICK = [0.7, 0.3, 0.2, 1]
SAND = [0.9, 0.8, 0.5, 1]
STONE = [0.6, 0.6, 0.58, 1]
SKY = [0.55, 0.75, 0.95, 1]

# The screens: the buttons' amber, the text on it, the text on dark panels.
ACCENT = [0.98, 0.72, 0.12, 1]
DARK_TEXT = [0.1, 0.1, 0.1, 1]
LIGHT_TEXT = [0.96, 0.96, 0.96, 1]
