"""Names a stroke (横, 竖钩, 横折弯钩 …) from its median: the points along the stroke in writing
direction, on hanzi-writer-data's 1024 box with y pointing up.

The median is cut into runs of one writing direction (right, rising right, down, down-left,
down-right, up); the sequence of runs names the stroke, as a teacher reads a stroke's turns.
"""

import math

# Writing directions, with y pointing down as on paper.
RIGHT, RISE, DOWN, LEFT_DOWN, RIGHT_DOWN, UP = "H", "T", "S", "P", "N", "U"

# Shorter than this (in the 1024 box) a run is the brush's entry or a wobble, except a hook.
MIN_RUN = 40
# 点 and 捺 both go down to the right; a 捺 is long.
DOT_LENGTH = 230
# A 横钩's hook or a short 撇 ending a 横 (横撇 goes on much further).
HOOK_LENGTH = 140


def direction(dx, dy):
    """The writing direction of a step; dy points down."""
    angle = math.degrees(math.atan2(dy, dx))
    if -22 < angle <= 25:
        return RIGHT
    if -80 < angle <= -22:
        return RISE
    if 25 < angle <= 65:
        return RIGHT_DOWN
    if 65 < angle <= 112:
        return DOWN
    if angle > 112 or angle <= -168:
        return LEFT_DOWN
    return UP


def simplified(points, tolerance=28):
    """Ramer-Douglas-Peucker: the corners of the median, its curves' small wobbles gone."""
    if len(points) < 3:
        return points
    (x1, y1), (x2, y2) = points[0], points[-1]
    length = math.hypot(x2 - x1, y2 - y1) or 1
    distances = [abs((x2 - x1) * (y1 - y) - (x1 - x) * (y2 - y1)) / length for x, y in points[1:-1]]
    farthest = max(range(len(distances)), key=distances.__getitem__)
    if distances[farthest] < tolerance:
        return [points[0], points[-1]]
    split = farthest + 1
    return simplified(points[:split + 1], tolerance)[:-1] + simplified(points[split:], tolerance)


def turn(a, b):
    """The angle between two steps, in degrees (0: straight on)."""
    angle = abs(math.degrees(math.atan2(b[1], b[0]) - math.atan2(a[1], a[0]))) % 360
    return min(angle, 360 - angle)


def runs(median):
    """[(direction, length)] of the median: its pieces between corners, each one direction."""
    points = simplified([(x, -y) for x, y in median])
    pieces = [(x2 - x1, y2 - y1) for (x1, y1), (x2, y2) in zip(points, points[1:]) if (x1, y1) != (x2, y2)]
    if not pieces:
        return [(RIGHT_DOWN, 0)]
    # A gentle bend is a curve of one piece; a corner (a turn of 45 degrees or more) starts a new one.
    joined = [pieces[0]]
    for step in pieces[1:]:
        if turn(joined[-1], step) < 45:
            joined[-1] = (joined[-1][0] + step[0], joined[-1][1] + step[1])
        else:
            joined.append(step)
    # The brush's short entry is not a piece of the stroke; a short last piece is, if a hook.
    total = sum(math.hypot(*step) for step in joined)
    if len(joined) > 1 and math.hypot(*joined[0]) < max(MIN_RUN, total / 4):
        joined = joined[1:]
    merged = []
    for dx, dy in joined:
        kind, length = direction(dx, dy), math.hypot(dx, dy)
        if merged and merged[-1][0] == kind:
            merged[-1] = (kind, merged[-1][1] + length)
        else:
            merged.append((kind, length))
    return merged


def name_of_runs(merged):
    kinds = "".join(kind for kind, _ in merged)
    last = merged[-1][1]
    total = sum(length for _, length in merged)
    single = {RIGHT: "横", RISE: "提", DOWN: "竖", LEFT_DOWN: "撇", UP: "提"}
    if len(kinds) == 1:
        if kinds == RIGHT_DOWN:
            return "捺" if total >= DOT_LENGTH else "点"
        return single[kinds]
    table = {
        "HS": "横折", "HN": "横折", "HP": "横撇" if last >= HOOK_LENGTH else "横钩",
        "HSU": "横折钩", "HPU": "横折钩", "HST": "横折提", "HSH": "横折折", "HPH": "横折折",
        "HSHU": "横折弯钩", "HSHT": "横折弯钩", "HPHPU": "横折折折钩", "HPHSU": "横折折折钩",
        "HPHP": "横折折撇", "HSHS": "横折折折", "HNU": "横斜钩", "HPNU": "横撇弯钩",
        "HPSU": "横撇弯钩",
        "SU": "竖钩", "PU": "弯钩", "NU": "斜钩", "SH": "竖折", "ST": "竖提", "SHU": "竖弯钩",
        "SHT": "竖弯钩", "SHSU": "竖折折钩", "SHPU": "竖折折钩", "SHS": "竖折折", "SHP": "竖折撇",
        "PH": "撇折", "PT": "撇折", "PN": "撇点", "NSU": "弯钩", "SPU": "弯钩", "NPU": "弯钩",
        "TNU": "卧钩", "HNHU": "卧钩", "NHU": "卧钩", "NHT": "卧钩",
        "TH": "横", "HT": "横", "TS": "竖", "SN": "竖", "NS": "竖", "PS": "撇", "SP": "撇",
        "TP": "撇", "NP": "撇点", "TN": "点", "HNS": "横折", "HNP": "横折", "NSP": "撇",
        "HNSU": "横折钩", "HSP": "横撇", "NPH": "撇折",
    }
    return table.get(kinds, "")


def stroke_name(median):
    """The stroke's name, or "" where its shape is none this classifier knows."""
    return name_of_runs(runs(median))
