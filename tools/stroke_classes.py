"""Stroke names settled by class, after the medians and cnchar-order have named each stroke.

Both sources have blind spots that recur wherever a component recurs, so each class is settled
by the component's strokes (a run of stroke names that only that component writes) and the
median's shape, with reviewed lists where neither tells. The names are those schools use after
the national standard for stroke names (GB 13000.1 stroke order, the 现代常用字部件及部件名称规范
conventions). A component's strokes get the same names wherever it stands, unless its form
changes (女 on the left writes its 横 as a rising 提; below, as in 要, it stays 横).

Each rule returns the indexes it renames; settle() applies them all and tells which class
changed which stroke, so the generator can count the changes per class.
"""

import math

# 女 on the left: its third stroke ends left of the middle of the 1024 box, rising as a 提.
LEFT_SIDE_END = 560
# 非's fourth stroke rises where its other strokes of the left half lie flat.
RISE_DEGREES = 8

# The 弯钩 of 手 (手, 拿, 掌, 攀 …): 撇 横 横 竖钩 is also the run of 亲's 立 and 朩 and of 尉's
# 尸 and 示, whose hook is a straight 竖钩; the characters of level 1 holding 手 were reviewed one
# by one.
HAND = set("手挚拿拳掌掰摹撑摩擎攀")
# Left as the data names them, each a case the sources and this rule could not settle: 卂 (迅 讯
# 汛) whose medians disagree with one another, 虎's last stroke (竖弯钩 in some schoolbooks), and
# 佩's frame.
UNSETTLED_SLANT_HOOK = set("迅讯汛虎唬彪佩")


def find_runs(names, run):
    """The indexes where the stroke names `run` follow one another."""
    return [i for i in range(len(names) - len(run) + 1) if names[i:i + len(run)] == run]


def rise_degrees(median):
    """How steeply the stroke rises from its first to its last point (y up, as in the data)."""
    (x1, y1), (x2, y2) = median[0], median[-1]
    return math.degrees(math.atan2(y2 - y1, x2 - x1))


def horse_rise(character, names, medians):
    """马's last stroke is 提 (马, 妈, 骑): after its 横折 and 竖折折钩."""
    return {i + 2: "提" for i in find_runs(names, ["横折", "竖折折钩", "横"])}


def wrong_rise(character, names, medians):
    """非's fourth stroke is 提 (非, 排, 悲): the left half's last 横, rising."""
    run = ["竖", "横", "横", "横", "竖", "横", "横", "横"]
    return {i + 3: "提" for i in find_runs(names, run) if rise_degrees(medians[i + 3]) >= RISE_DEGREES}


def woman_rise(character, names, medians):
    """女 on the left writes its third stroke as 提 (好, 妈, 如, 菇); below (要) it stays 横.

    Only a 女 written first, or right after a 艹, counts as standing on the left: a 女 under
    or inside another component on the left (数, 魏, 鹦, 威) is left as the data names it.
    """
    grass = 3 if names[:3] == ["横", "竖", "竖"] else None
    return {i + 2: "提" for i in find_runs(names, ["撇点", "撇", "横"])
            if i in (0, grass) and max(x for x, _ in medians[i + 2]) < LEFT_SIDE_END}


def ear_hook(character, names, medians):
    """阝 (阳, 那, 部) is 横撇弯钩 then 竖; 乃's 横折折折钩 is followed by its 撇."""
    return {i: "横撇弯钩" for i in find_runs(names, ["横折折折钩", "竖"])}


def bend_after_slant(character, names, medians):
    """殳 and 几 on top (没, 设, 朵, 船) bend: 横折弯 after their 撇; 凹's 横折折 follows a 竖."""
    return {i + 1: "横折弯" for i in find_runs(names, ["撇", "横折折"])}


def has_flat_bottom(median):
    """A hook that goes down, then runs flat to the right before it rises (几, 九, 乙)."""
    from stroke_names import runs  # noqa: E402  (the median's pieces, as the names are made)
    kinds = "".join(kind for kind, _ in runs(median))
    down = max(kinds.find("S"), kinds.find("P"))
    return down >= 0 and "H" in kinds[down:]


def bent_hook(character, names, medians):
    """几, 九, 乙 and what holds them (机, 杂, 亿) end in 横折弯钩; 风, 气 and 飞 keep 横斜钩."""
    if character in UNSETTLED_SLANT_HOOK:
        return {}
    air = {i + 3 for i in find_runs(names, ["撇", "横", "横", "横斜钩"])}
    fly = {i for i in find_runs(names, ["横斜钩", "撇", "点"])}
    return {i: "横折弯钩" for i, name in enumerate(names)
            if name == "横斜钩" and i not in air | fly and has_flat_bottom(medians[i])}


def hand_hook(character, names, medians):
    """手's last stroke is 弯钩 (手, 拿, 掌), where 犭 and 豕 already have theirs."""
    if character not in HAND:
        return {}
    return {i + 3: "弯钩" for i in find_runs(names, ["撇", "横", "横", "竖钩"])[:1]}


def box_bend(character, names, medians):
    """The bent stroke inside 四, 西 and 酉 (酒, 配, 晒) is 竖弯, after the box's 横折 and the 撇."""
    return {i + 2: "竖弯" for i in find_runs(names, ["横折", "撇", "竖折"])}


def skin_hook(character, names, medians):
    """皮's first stroke (皮, 波, 被) and 饣's second (饭, 饱) are 横钩."""
    skin = [i for i in find_runs(names, ["横撇", "撇", "竖", "横撇", "捺"])]
    food = [i + 1 for i in find_runs(names, ["撇", "横撇", "竖提"])]
    return {i: "横钩" for i in skin + food}


CLASSES = [
    ("提: 马's last stroke", horse_rise),
    ("提: 非's fourth stroke", wrong_rise),
    ("提: 女 on the left", woman_rise),
    ("横撇弯钩: 阝", ear_hook),
    ("横折弯: 殳 and 几 on top", bend_after_slant),
    ("横折弯钩: 几, 九, 乙", bent_hook),
    ("弯钩: 手", hand_hook),
    ("竖弯: 四, 西 and 酉", box_bend),
    ("横钩: 皮 and 饣", skin_hook),
]


def settle(character, names, medians):
    """The names with every class applied, and [(class, index, old name, new name)]."""
    names = list(names)
    changes = []
    for title, rule in CLASSES:
        for index, name in sorted(rule(character, names, medians).items()):
            if names[index] != name:
                changes.append((title, index, names[index], name))
                names[index] = name
    return names, changes
