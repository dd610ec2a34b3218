"""The starter content as plain data: block, cell-state, item, generation, stage and event
rows, and the characters and gimmicks the events use.

gen_tables.py writes these to assets/CsvData, gen_art.py draws a picture for every fileName here,
so the two never drift apart.
"""

from stories import STORY_OF_STAGE

SEED = 20240917

# ElementType
RED, BLUE, YELLOW, GREEN, PURPLE, ORANGE, NONE = range(7)
COLOURS = ["Red", "Blue", "Yellow", "Green", "Purple", "Orange"]

# BreakType
B_NORMAL, B_CHAIN, B_UNBREAKABLE, B_BUTTOM, B_TAP, B_ITEM = range(6)
# EffectTiming
T_NONE, T_BREAK, T_TURN, T_CHAIN = range(4)
# BlockEffect
(E_NONE, E_VERTICAL, E_VERBOMB, E_HORIZONTAL, E_HORBOMB, E_CROSS, E_CROSSBOMB, E_BOMB, E_BIGBOMB,
 E_MIRROR, E_DESTROYER, E_INCREASE, E_HELL, E_BOSS_MOVE_H, E_BOSS_MOVE_HV, E_BOSS_WARP,
 E_BOSS_CREATE_BLOCK) = range(17)
# SlotBreakType
S_INBLOCK, S_CHAIN = 0, 1
# VictoryTarget
V_NONE, V_BLOCK, V_SLOT = 0, 1, 2

BLOCK_FIELDS = ["blockID", "blockName", "fileName", "elementType", "breakType", "effectTiming",
                "blockEffect", "isMatch", "isSwap", "isFall", "hitPoint", "downGradeID",
                "breakEffectName", "breakSEName", "damageEffectName", "damageSEName"]


def _block(bid, name, file, elem, brk, timing, effect, match, swap, fall, hp=1, down=-1,
           brk_fx="", brk_se="", dmg_fx="", dmg_se=""):
    return dict(zip(BLOCK_FIELDS, [bid, name, file, elem, brk, timing, effect, match, swap, fall,
                                   hp, down, brk_fx, brk_se, dmg_fx, dmg_se]))


def _blocks():
    rows = []
    for i, c in enumerate(COLOURS):
        rows.append(_block(1 + i, c, "block_" + c.lower(), i, B_NORMAL, T_NONE, E_NONE,
                           True, True, True, brk_fx="eff_break_normal", brk_se="pz_block_break"))
    # Specials are tapped (or swapped into a combination); they never join a colour match.
    rows.append(_block(10, "Bomb", "block_bomb", NONE, B_TAP, T_BREAK, E_BOMB, False, True, True,
                       brk_fx="eff_break_bomb", brk_se="pz_bomb"))
    rows.append(_block(11, "RocketH", "block_rocket_h", NONE, B_TAP, T_BREAK, E_HORIZONTAL,
                       False, True, True, brk_fx="eff_break_rocket_h", brk_se="pz_rocket"))
    rows.append(_block(12, "RocketV", "block_rocket_v", NONE, B_TAP, T_BREAK, E_VERTICAL,
                       False, True, True, brk_fx="eff_break_rocket_v", brk_se="pz_rocket"))
    rows.append(_block(13, "Cross", "block_cross", NONE, B_TAP, T_BREAK, E_CROSS,
                       False, True, True, brk_fx="eff_break_cross", brk_se="pz_cross"))
    for i, c in enumerate(COLOURS):
        # A mirror keeps its colour: it clears every block of that colour.
        rows.append(_block(14 + i, "Mirror" + c, "block_mirror_" + c.lower(), i, B_TAP, T_BREAK,
                           E_MIRROR, False, True, True,
                           brk_fx="eff_break_mirror", brk_se="pz_mirror"))
    rows.append(_block(50, "BigBomb", "block_bigbomb", NONE, B_TAP, T_BREAK, E_BIGBOMB,
                       False, True, True, brk_fx="eff_break_bigbomb", brk_se="pz_bomb"))
    # Rocket bombs: placed on boards (no pair combines into them), three columns or rows.
    rows.append(_block(51, "RocketBombV", "block_rocketbomb_v", NONE, B_TAP, T_BREAK, E_VERBOMB,
                       False, True, True, brk_fx="eff_break_rocket_v", brk_se="pz_rocket"))
    rows.append(_block(52, "RocketBombH", "block_rocketbomb_h", NONE, B_TAP, T_BREAK, E_HORBOMB,
                       False, True, True, brk_fx="eff_break_rocket_h", brk_se="pz_rocket"))
    rows.append(_block(53, "CrossBomb", "block_crossbomb", NONE, B_TAP, T_BREAK, E_CROSSBOMB,
                       False, True, True, brk_fx="eff_break_crossbomb", brk_se="pz_bomb"))
    rows.append(_block(54, "Destroyer", "block_destroyer", NONE, B_TAP, T_BREAK, E_DESTROYER,
                       False, True, True, brk_fx="eff_break_destroyer",
                       brk_se="pz_mirror"))
    # The vase never breaks: every neighbouring match sends a copy to the goal bar.
    rows.append(_block(101, "Vase", "block_vase", NONE, B_UNBREAKABLE, T_CHAIN, E_NONE,
                       False, False, True))
    # The amaryllis leaves the board from the bottom row; its flying copy is its own sprite.
    rows.append(_block(102, "Amaryllis", "block_amaryllis", NONE, B_BUTTOM, T_NONE, E_NONE,
                       False, True, True, brk_fx="eff_break_amaryllis", brk_se="pz_amaryllis_get"))
    # Spreading jelly: cleared by any neighbouring match or an effect, grows at turn end.
    rows.append(_block(301, "Jelly", "block_jelly", NONE, B_CHAIN, T_NONE, E_INCREASE,
                       False, False, False, brk_fx="eff_break_jelly", brk_se="pz_jelly_break"))
    # The cursed lantern: tapping it turns the stage into its hell variant.
    rows.append(_block(666, "HellLantern", "block_hell_lantern", NONE, B_TAP, T_BREAK, E_HELL,
                       False, False, True, brk_fx="eff_break_hell", brk_se="pz_hell"))
    # Boxes lose one level per hit (neighbouring match of any colour, or an effect).
    box = dict(brk_fx="eff_break_box", brk_se="pz_box_break",
               dmg_fx="eff_damage_box", dmg_se="pz_block_damage")
    rows.append(_block(501, "BoxLv1", "block_box_lv1", NONE, B_CHAIN, T_NONE, E_NONE,
                       False, False, False, down=-1, **box))
    rows.append(_block(502, "BoxLv2", "block_box_lv2", NONE, B_CHAIN, T_NONE, E_NONE,
                       False, False, False, down=501, **box))
    rows.append(_block(503, "BoxLv3", "block_box_lv3", NONE, B_CHAIN, T_NONE, E_NONE,
                       False, False, False, down=502, **box))
    rows.append(_block(504, "Stone", "block_stone", NONE, B_UNBREAKABLE, T_NONE, E_NONE,
                       False, False, False))
    for i, c in enumerate(COLOURS):
        rows.append(_block(505 + i, "Balloon" + c, "block_balloon_" + c.lower(), i, B_CHAIN,
                           T_NONE, E_NONE, False, True, True,
                           brk_fx="eff_break_balloon", brk_se="pz_balloon_break"))
    rows.append(_block(511, "BalloonWhite", "block_balloon_white", NONE, B_CHAIN, T_NONE, E_NONE,
                       False, True, True, brk_fx="eff_break_balloon", brk_se="pz_balloon_break"))
    # The festival drum booms its row at every turn end (the blast takes one of its own two
    # hit points); a neighbouring match hits it too. On an ofuda cell it stays silent.
    rows.append(_block(520, "Taiko", "block_taiko", NONE, B_CHAIN, T_TURN, E_HORIZONTAL,
                       False, False, True, hp=2, brk_fx="eff_break_box", brk_se="pz_box_break",
                       dmg_fx="eff_damage_box", dmg_se="pz_block_damage"))
    boss = dict(brk_fx="eff_break_boss", brk_se="pz_boss_break",
                dmg_fx="eff_damage_boss", dmg_se="pz_boss_damage")
    rows.append(_block(800, "BossOni", "boss_oni", NONE, B_CHAIN, T_NONE, E_BOSS_MOVE_H,
                       False, False, True, hp=15, down=801, **boss))
    rows.append(_block(801, "BossOniRage", "boss_oni_rage", NONE, B_CHAIN, T_NONE, E_BOSS_WARP,
                       False, False, True, hp=12, down=-1, **boss))
    rows.append(_block(802, "BossTanuki", "boss_tanuki", NONE, B_CHAIN, T_NONE,
                       E_BOSS_CREATE_BLOCK, False, False, True, hp=12, down=-1, **boss))
    # The kitsune moves up, down or sideways when hit; its foxfire form also every turn end.
    rows.append(_block(803, "BossKitsune", "boss_kitsune", NONE, B_CHAIN, T_NONE, E_BOSS_MOVE_HV,
                       False, False, True, hp=12, down=804, **boss))
    rows.append(_block(804, "BossKitsuneFire", "boss_kitsune_fire", NONE, B_CHAIN, T_TURN,
                       E_BOSS_MOVE_HV, False, False, True, hp=10, down=-1, **boss))
    # Palette entries of the stage editor: the board file's "empty" and "random" codes.
    rows.append(_block(1000, "Empty", "block_empty", NONE, B_UNBREAKABLE, T_NONE, E_NONE,
                       False, False, False))
    rows.append(_block(1001, "Random", "block_random", NONE, B_UNBREAKABLE, T_NONE, E_NONE,
                       False, False, False))
    return rows


BLOCKS = sorted(_blocks(), key=lambda r: r["blockID"])
BLOCK_BY_ID = {r["blockID"]: r for r in BLOCKS}

# Boss pictures cover the boss's whole rectangle (110 px per cell).
BOSS_SIZE = {800: (3, 2), 801: (3, 2), 802: (2, 2), 803: (2, 2), 804: (2, 2)}

SLOT_FIELDS = ["id", "name", "fileName", "breakType", "isMatch", "isSwap", "isFall", "isEffect",
               "downGradeID", "breakEffectName", "breakSEName"]


def _slot(sid, name, file, brk, match, swap, fall, effect, down, fx, se):
    return dict(zip(SLOT_FIELDS, [sid, name, file, brk, match, swap, fall, effect, down, fx, se]))


# Ids run 1, 2, 3... because the editor's state button steps id + 1.
SLOTS = [
    _slot(1, "Ice", "slot_ice", S_INBLOCK, True, True, True, True, -1,
          "eff_break_ice", "pz_slot_break"),
    _slot(2, "Rope", "slot_rope", S_CHAIN, True, False, False, True, -1,
          "eff_break_rope", "pz_slot_break"),
    _slot(3, "RopeLv2", "slot_rope2", S_CHAIN, True, False, False, True, 2,
          "eff_break_rope", "pz_slot_break"),
    _slot(4, "Mochi", "slot_mochi", S_INBLOCK, True, True, False, True, -1,
          "eff_break_mochi", "pz_slot_break"),
    _slot(5, "Ofuda", "slot_ofuda", S_INBLOCK, True, True, True, False, -1,
          "eff_break_ofuda", "pz_slot_break"),
]
SLOT_BY_ID = {r["id"]: r for r in SLOTS}

# Plain cell tiles the board template draws under every cell (not table rows).
CELL_TILES = ["slot_normal_a", "slot_normal_b"]

ITEM_FIELDS = ["id", "itemNameKey", "itemDescriotionKey", "fileName", "maximum"]
ITEMS = [
    dict(zip(ITEM_FIELDS, row)) for row in [
        (1, "ITEM_NAME_01", "ITEM_DESC_01", "item_life", 5),
        (2, "ITEM_NAME_02", "ITEM_DESC_02", "item_coin", 999999),
        (3, "ITEM_NAME_03", "ITEM_DESC_03", "item_hammer", 99),
        (4, "ITEM_NAME_04", "ITEM_DESC_04", "item_magatama", 99),
        (5, "ITEM_NAME_05", "ITEM_DESC_05", "item_jyuzu", 99),
        (6, "ITEM_NAME_06", "ITEM_DESC_06", "item_omamori", 99),
        (7, "ITEM_NAME_07", "ITEM_DESC_07", "item_kongousyo", 99),
        (8, "ITEM_NAME_08", "ITEM_DESC_08", "item_bomb", 99),
        (9, "ITEM_NAME_09", "ITEM_DESC_09", "item_magicstone", 99),
    ]
]

# The shop's cards: one row per showcase product of assets/Backend/master.json (its sales item
# name), the text key of its title (its line below is the key + "_DESC"), its place and its badge
# (-1 none, 0 sale, 1 popular, 2 best value).
SHOP_FIELDS = ["id", "productNameKey", "order", "popupKind"]
SHOP = [
    dict(zip(SHOP_FIELDS, row)) for row in [
        ("coin_pack_first", "SHOP_NAME_COIN_FIRST", 1, 0),
        ("item_set_starter", "SHOP_NAME_SET_STARTER", 2, 0),
        ("item_set_3", "SHOP_NAME_SET_3", 3, 1),
        ("coin_pack_100", "SHOP_NAME_COIN_100", 4, -1),
        ("coin_pack_550", "SHOP_NAME_COIN_550", 5, 1),
        ("coin_pack_1200", "SHOP_NAME_COIN_1200", 6, 2),
        ("hammer_x3", "SHOP_NAME_HAMMER", 7, -1),
        ("magatama_x3", "SHOP_NAME_MAGATAMA", 8, -1),
        ("jyuzu_x3", "SHOP_NAME_JYUZU", 9, -1),
        ("omamori_x3", "SHOP_NAME_OMAMORI", 10, -1),
        ("bomb_x3", "SHOP_NAME_BOMB", 11, 2),
        ("kongousyo_x3", "SHOP_NAME_KONGOUSYO", 12, -1),
        ("magicStone_x3", "SHOP_NAME_MAGICSTONE", 13, -1),
    ]
]

GENERATE_FIELDS = ["key", "list", "perList"]
GENERATE = [
    ("gen_4colors", [1, 2, 3, 4], [25, 25, 25, 25]),
    ("gen_5colors", [1, 2, 3, 4, 5], [20, 20, 20, 20, 20]),
    ("gen_6colors", [1, 2, 3, 4, 5, 6], [17, 17, 17, 17, 16, 16]),
    ("gen_5colors_balloon", [1, 2, 3, 4, 5, 511], [19, 19, 19, 19, 19, 5]),
    ("gen_5colors_flower", [1, 2, 3, 4, 5, 102], [19, 19, 19, 19, 19, 5]),
    # The boss drop is the last id, with weight 0: never drawn by the refill.
    ("gen_5colors_boss", [1, 2, 3, 4, 5, 501], [20, 20, 20, 20, 20, 0]),
    ("gen_6colors_balloon", [1, 2, 3, 4, 5, 6, 511], [16, 16, 16, 16, 16, 15, 5]),
    ("gen_6colors_flower", [1, 2, 3, 4, 5, 6, 102], [16, 16, 16, 16, 16, 16, 4]),
    ("gen_6colors_boss", [1, 2, 3, 4, 5, 6, 501], [17, 17, 17, 17, 16, 16, 0]),
]
GENERATE_BY_KEY = {k: (l, w) for k, l, w in GENERATE}

# Areas of 20 stages (one map page each): name key, background, music.
AREAS = [
    ("AREA_01", "bg_shrine", "bgm_02"),
    ("AREA_02", "bg_street", "bgm_03"),
    ("AREA_03", "bg_sakura", "bgm_04"),
    ("AREA_04", "bg_fireworks", "bgm_05"),
    ("AREA_05", "bg_river", "bgm_03"),
    ("AREA_06", "bg_bonodori", "bgm_04"),
    ("AREA_07", "bg_foxfire", "bgm_02"),
    ("AREA_08", "bg_mountain", "bgm_05"),
    ("AREA_09", "bg_goldfish", "bgm_03"),
    ("AREA_10", "bg_slope", "bgm_02"),
    ("AREA_11", "bg_candyapple", "bgm_04"),
    ("AREA_12", "bg_chimes", "bgm_05"),
    ("AREA_13", "bg_moonhill", "bgm_02"),
    ("AREA_14", "bg_drumtower", "bgm_05"),
    ("AREA_15", "bg_fireflies", "bgm_03"),
    ("AREA_16", "bg_masks", "bgm_04"),
    ("AREA_17", "bg_tanabata", "bgm_02"),
    ("AREA_18", "bg_shooting", "bgm_04"),
    ("AREA_19", "bg_kagura", "bgm_03"),
    ("AREA_20", "bg_milkyway", "bgm_05"),
    ("AREA_21", "bg_nightparade", "bgm_02"),
    ("AREA_22", "bg_mapletemple", "bgm_05"),
    ("AREA_23", "bg_snow", "bgm_03"),
    ("AREA_24", "bg_dawn", "bgm_04"),
]
STAGES_PER_AREA = 20
BOSS_BACKGROUND, BOSS_BGM = "bg_oni", "bgm_06"

# The bosses of the stages from 41 on: every area's last stage, and the halfway stage of every
# third area from area 5. Ids: 800 oni, 802 tanuki, 803 kitsune.
_AREA_END_BOSSES = [
    [803], [800], [802, 803], [800, 802], [803], [800, 803], [802], [800], [803, 802],
    [800, 802], [803], [800, 803], [802, 803], [800], [803], [800, 802], [802, 803], [800, 803],
    [803], [800, 802], [800, 802, 803], [800, 803, 802],
]
_MID_BOSS_AREAS = {5, 8, 11, 14, 17, 20, 23}


def _late_bosses():
    out = {}
    for area in range(3, 25):
        out[area * 20] = _AREA_END_BOSSES[area - 3]
        if area in _MID_BOSS_AREAS:
            out[area * 20 - 10] = [[800], [802], [803]][area % 3]
    return out


LATE_BOSSES = _late_bosses()
# Boss stages: (background or None for the area's own, music).
BOSS_STAGES = {20: (BOSS_BACKGROUND, BOSS_BGM), 30: (None, BOSS_BGM),
               40: (BOSS_BACKGROUND, BOSS_BGM)}
BOSS_STAGES.update({s: (None, BOSS_BGM) for s in LATE_BOSSES})
# The stages whose board holds the Hell block (666), now and then. Its hell variant is the same
# stage row and the same board file, played with the player's hell-stage flag set.
HELL_STAGES = {35, 75, 135, 195, 255, 315, 375, 435}

STAGE_FIELDS = ["stageID", "stageNameKey", "puzzleDataFile", "generateDataKey", "turnLimit",
                "starBorder", "bgm_file", "backGroundFile", "charaAnimKey", "clearRewardKey",
                "ADVFileName"]
VICTORY_FIELDS = ["stageID", "target1", "id_1", "count_1", "target2", "id_2", "count_2",
                  "target3", "id_3", "count_3", "target4", "id_4", "count_4"]
EVENT_FIELDS = ["stageID", "eventTurn", "charaName", "localizeKey", "animState", "gimmickName",
                "waitTime"]

# A line followed by another at the same turn waits past its own typing (0.06 s a character)
# and a moment to read it.
EVENTS = [
    (1, 0, "Kao", "EVENT_001_01", 1, "None", 6.0),
    (1, 0, "Kao", "EVENT_001_02", 2, "None", 0.0),
    (1, 3, "Girl", "EVENT_001_03", 3, "None", 0.0),
    (1, 8, "Kao", "EVENT_001_04", 4, "None", 0.0),
    (20, 0, "Kao", "EVENT_020_01", 5, "None", 0.0),
    (21, 0, "Girl", "EVENT_021_01", 2, "Gimmick_Fireworks", 4.0),
    (21, 0, "Kao", "EVENT_021_02", 1, "None", 0.0),
    (23, 0, "Kao", "EVENT_023_01", 3, "None", 0.0),
    (24, 0, "Girl", "EVENT_024_01", 4, "None", 0.0),
    (25, 10, "Kao", "EVENT_025_01", 6, "None", 0.0),
    (26, 0, "Kao", "EVENT_026_01", 9, "None", 4.0),
    (26, 0, "Girl", "EVENT_026_02", 5, "None", 0.0),
    (27, 0, "Girl", "EVENT_027_01", 7, "None", 0.0),
    (28, 0, "Kao", "EVENT_028_01", 6, "None", 0.0),
    # Tutorials play at turn 0 only: a turn-end tutorial would not hold the puzzle.
    (30, 0, "Kao", "EVENT_030_01", 3, "Tutorial_Boss", 3.0),
    (30, 0, "Girl", "EVENT_030_02", 5, "None", 0.0),
    (30, 12, "Kao", "EVENT_030_03", 2, "None", 0.0),
    (31, 0, "Girl", "EVENT_031_01", 6, "None", 0.0),
    (33, 5, "Kao", "EVENT_033_01", 9, "None", 0.0),
    (35, 0, "Kao", "EVENT_035_01", 10, "Tutorial_Hell", 4.5),
    (35, 0, "Girl", "EVENT_035_02", 6, "None", 0.0),
    (36, 0, "Girl", "EVENT_036_01", 3, "None", 0.0),
    (38, 8, "Kao", "EVENT_038_01", 4, "None", 0.0),
    (40, 0, "Kao", "EVENT_040_01", 9, "None", 3.5),
    (40, 0, "Girl", "EVENT_040_02", 5, "None", 0.0),
    (40, 15, "Kao", "EVENT_040_03", 7, "Gimmick_Fireworks", 0.0),
]

# Stage plan: (stage, generation key, turns, star border, goals as (target, id, count)).
B, S = V_BLOCK, V_SLOT
STAGES = [
    (1, "gen_4colors", 20, 6000, [(B, 1, 12)]),
    (2, "gen_4colors", 22, 7500, [(B, 2, 15), (B, 3, 15)]),
    (3, "gen_4colors", 22, 8500, [(B, 4, 20), (B, 1, 20)]),
    (4, "gen_4colors", 24, 9500, [(B, 1, 20), (B, 2, 20), (B, 3, 20)]),
    (5, "gen_4colors", 25, 11000, [(B, 1, 15), (B, 2, 15), (B, 3, 15), (B, 4, 15)]),
    (6, "gen_5colors", 22, 9000, [(S, 1, 9)]),
    (7, "gen_5colors", 24, 10000, [(S, 1, 13), (B, 1, 15)]),
    (8, "gen_5colors_balloon", 24, 10000, [(B, 511, 10), (B, 505, 2), (B, 506, 2), (B, 507, 2)]),
    (9, "gen_5colors", 25, 11000, [(B, 501, 16)]),
    (10, "gen_5colors", 30, 13000, [(B, 501, 17), (S, 1, 9)]),
    (11, "gen_5colors", 25, 11000, [(S, 2, 11)]),
    (12, "gen_5colors", 25, 11500, [(B, 1, 25), (B, 2, 25), (B, 4, 25)]),
    (13, "gen_5colors", 26, 12000, [(B, 101, 15), (B, 3, 20)]),
    (14, "gen_5colors_flower", 26, 12000, [(B, 102, 6)]),
    (15, "gen_5colors", 28, 13000, [(S, 1, 11), (S, 4, 10)]),
    (16, "gen_5colors", 25, 12000, [(B, 301, 3), (B, 4, 20)]),
    (17, "gen_5colors", 28, 13500, [(B, 501, 12), (S, 2, 5)]),
    (18, "gen_6colors", 28, 12500, [(B, 511, 7), (B, 1, 20), (B, 6, 20)]),
    (19, "gen_6colors", 30, 14000, [(S, 1, 16), (S, 5, 4), (B, 101, 10)]),
    (20, "gen_5colors_boss", 30, 15000, [(B, 801, 1)]),
    (21, "gen_5colors", 24, 11000, [(B, 2, 25), (B, 5, 25)]),
    (22, "gen_5colors", 26, 12000, [(S, 1, 12), (S, 2, 6)]),
    (23, "gen_5colors", 26, 12000, [(B, 101, 16)]),
    (24, "gen_5colors_balloon", 26, 12500, [(B, 511, 10), (B, 506, 3), (B, 508, 3)]),
    (25, "gen_5colors", 30, 14000, [(B, 501, 19), (S, 1, 9)]),
    (26, "gen_5colors", 26, 12500, [(B, 301, 4), (B, 1, 20)]),
    (27, "gen_5colors_flower", 28, 13000, [(B, 102, 6), (B, 4, 20)]),
    (28, "gen_5colors", 30, 14000, [(S, 4, 8), (B, 501, 10)]),
    (29, "gen_6colors", 30, 13500, [(B, 301, 3), (S, 5, 6), (B, 6, 15)]),
    (30, "gen_5colors_boss", 30, 15000, [(B, 802, 1)]),
    (31, "gen_6colors", 28, 13000, [(B, 3, 25), (B, 6, 25)]),
    (32, "gen_5colors", 30, 14000, [(S, 2, 8), (S, 1, 14)]),
    (33, "gen_5colors", 30, 14500, [(B, 301, 5), (B, 501, 9)]),
    (34, "gen_5colors_balloon", 30, 14500, [(B, 101, 12), (B, 511, 8)]),
    (35, "gen_5colors", 28, 14000, [(B, 1, 30), (B, 5, 30), (S, 1, 9)]),
    (36, "gen_5colors", 32, 15500, [(B, 501, 12), (S, 4, 6)]),
    (37, "gen_5colors_flower", 30, 15000, [(B, 102, 6), (B, 2, 25)]),
    (38, "gen_6colors_balloon", 32, 15500, [(B, 511, 10), (S, 5, 6)]),
    (39, "gen_5colors", 32, 16000, [(B, 301, 4), (S, 1, 10), (S, 2, 4)]),
    (40, "gen_5colors_boss", 36, 18000, [(B, 801, 1), (B, 802, 1)]),
]
DEBUG_STAGE = (99999, "gen_5colors", 99, 20000, [(B, 1, 50)])


def area_of(stage):
    return AREAS[min((stage - 1) // STAGES_PER_AREA, len(AREAS) - 1)]


def stage_row(stage, gen_key, turns, star):
    key, bg, bgm = area_of(stage if stage != 99999 else 1)
    if stage in BOSS_STAGES:
        boss_bg, bgm = BOSS_STAGES[stage]
        bg = boss_bg or bg
    return {
        "stageID": stage, "stageNameKey": key,
        "puzzleDataFile": f"stage_{(stage if stage != 99999 else 1):03d}",
        "generateDataKey": gen_key, "turnLimit": turns, "starBorder": star,
        "bgm_file": bgm, "backGroundFile": bg, "charaAnimKey": "chara_kao",
        "clearRewardKey": f"Stage_{stage}" if stage != 99999 else "",
        "ADVFileName": STORY_OF_STAGE.get(stage, ""),
    }


def background_names():
    return sorted({a[1] for a in AREAS} | {BOSS_BACKGROUND})


# Characters beside the board: a picture per face state (FaceAnimState 1..10, 1 = resting).
CHARACTERS = ["Kao", "Girl"]
FACE_STATES = {1: "rest", 2: "talk", 3: "surprised", 4: "wink", 5: "determined", 6: "worried",
               7: "laugh", 8: "sad", 9: "scared", 10: "sly"}
CHARA_SIZE = (400, 500)

# Gimmicks: GimmickObjectType (0 Effect, 1 Tutorial), start sound, waitTime, the pictures
# (name, size) and the number of tutorial pages. Pictures with text have an "_en" twin.
G_EFFECT, G_TUTORIAL = 0, 1
PAGE_SIZE = (900, 700)
GIMMICKS = {
    "Gimmick_Kao2Hell": dict(type=G_EFFECT, se="gimmick_glassbreak", wait=6.0, pages=0, pieces=[
        ("flash", (540, 960)), ("cracks", (1080, 1920)), ("frame", (1080, 1920)),
        ("banner", (900, 320)), ("kao", CHARA_SIZE), ("kao_hell", CHARA_SIZE)]),
    "Gimmick_Fireworks": dict(type=G_EFFECT, se="gimmick_fireworks", wait=1.5, pages=0, pieces=[
        ("burst_red", (320, 320)), ("burst_gold", (320, 320)), ("burst_blue", (320, 320))]),
    "Tutorial_Boss": dict(type=G_TUTORIAL, se="gimmick_tutorial", wait=1.0, pages=3, pieces=[]),
    "Tutorial_Hell": dict(type=G_TUTORIAL, se="gimmick_tutorial", wait=1.0, pages=2, pieces=[]),
}
TEXT_PIECES = {"banner"}  # drawn with words: Japanese as named, English as <name>_en


# Stage-clear rewards (RewardData.csv): the rows of every stage's clearRewardKey. Each row shows
# an item with its amount and names the backend reward that grants it (assets/Backend/master.json
# holds a rate for every name). The rule covers any stage id, so new stage rows get theirs.
REWARD_FIELDS = ["rewardKey", "itemID", "value", "rewardNamespaceName"]
ITEM_LIFE, ITEM_COIN = 1, 2
# The puzzle items in item-id order (3..9) with their wallet words.
REWARD_ITEMS = [(3, "hammer"), (4, "magatama"), (5, "jyuzu"), (6, "omamori"), (7, "kongousyo"),
                (8, "bomb"), (9, "magicStone")]
# Coin rewards the stages use, each a rate of its own.
REWARD_COINS = (10, 20, 30, 50)


def stage_rewards(stage):
    """(itemID, value, reward name) of one stage: coins always; every fifth stage an item (they
    take turns); every tenth (the boss stages) 50 coins and a life; stage 1 welcomes with a
    hammer."""
    if stage == 1:
        return [(ITEM_COIN, 30, "Reward_coin30"), (3, 1, "Reward_hammer1")]
    if stage % 10 == 0:
        rows = [(ITEM_COIN, 50, "Reward_coin50"), (ITEM_LIFE, 1, "Reward_life1")]
    elif stage % 5 == 0:
        rows = [(ITEM_COIN, 20, "Reward_coin20")]
    else:
        rows = [(ITEM_COIN, 10, "Reward_coin10")]
    if stage % 5 == 0:
        item, word = REWARD_ITEMS[(stage // 5 - 1) % len(REWARD_ITEMS)]
        rows.append((item, 1, f"Reward_{word}1"))
    return rows


def reward_rows(stage_rows):
    """The table rows for every stage row with a clearRewardKey, in stage order."""
    out = []
    for row in stage_rows:
        key = row["clearRewardKey"]
        if not key:
            continue
        for item, value, name in stage_rewards(row["stageID"]):
            out.append({"rewardKey": key, "itemID": item, "value": value, "rewardNamespaceName": name})
    return out
