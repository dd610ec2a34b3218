"""Talk lines of the stages from 41 on (StageEventData rows) and their localisation rows, and the
lines that replace three of stages 21-40 now that an area is 20 stages long.

A mechanic's first stage explains it at turn 0; each area's first stage greets the area; boss
stages and hell stages say who or what is there. gen_tables.py appends the rows whose key
LocalizeData.csv lacks, as it does for texts.py.
"""

# (stage, eventTurn, charaName, localizeKey, animState, gimmickName, waitTime)
_TEACH = [
    (43, 0, "Kao", "EVENT_043_01", 5, "None", 0.0),
    (45, 0, "Girl", "EVENT_045_01", 3, "None", 0.0),
    (48, 0, "Kao", "EVENT_048_01", 6, "None", 0.0),
    (52, 0, "Girl", "EVENT_052_01", 7, "None", 0.0),
    (56, 0, "Kao", "EVENT_056_01", 3, "Gimmick_Fireworks", 3.5),
    (56, 0, "Girl", "EVENT_056_02", 4, "None", 0.0),
    (60, 0, "Kao", "EVENT_060_01", 9, "None", 4.0),
    (60, 0, "Girl", "EVENT_060_02", 5, "None", 0.0),
    (66, 0, "Girl", "EVENT_066_01", 3, "None", 0.0),
    (75, 0, "Kao", "EVENT_075_01", 10, "Tutorial_Hell", 4.5),
    (480, 0, "Kao", "EVENT_480_01", 5, "None", 4.0),
    (480, 0, "Girl", "EVENT_480_02", 5, "None", 0.0),
    (480, 8, "Kao", "EVENT_480_03", 7, "Gimmick_Fireworks", 0.0),
]

TEXTS_LATE = [
    ("EVENT_021_03", "門前町に着いたよ！\nお店がいっぱいだね！", "We made it to Temple Town!\nLook at all the shops!"),
    ("EVENT_031_02", "門前町の奥まで来たね。\nちょっと暗いけど、進もう。",
     "We're deep in Temple Town now.\nIt's a little dark, but let's go on."),
    ("EVENT_036_02", "箱がいっぱい！\nロケットでまとめてこわそう！", "So many boxes!\nLet's blast them with rockets!"),
    ("EVENT_043_01", "ミラーをタップすると、\n同じ色のブロックがぜんぶ消えるよ！",
     "Tap a mirror and every block\nof its colour disappears!"),
    ("EVENT_045_01", "紫とオレンジの風船も来た！\nとなりで同じ色を消してね。",
     "Purple and orange balloons too!\nClear their colour right beside them."),
    ("EVENT_048_01", "しめ縄が二重になってる…！\nでも、となりで一回消せばほどけるよ。",
     "A double rope...!\nOne match next to it still undoes it."),
    ("EVENT_052_01", "ロケットばくだんだ！\nタップすると3列まとめて消えるよ！",
     "A rocket bomb!\nTap it to clear three lines at once!"),
    ("EVENT_056_01", "お祭りの太鼓だ！\n1手ごとに、横一列をドーンと消すよ。",
     "Festival drums!\nEvery turn they boom away their row."),
    ("EVENT_056_02", "2回鳴ったら消えちゃう。\nお札の上だと鳴らないから気をつけて！",
     "After two booms they're gone.\nOn an ofuda they stay silent!"),
    ("EVENT_060_01", "狐のあやかしだ！\n上にも下にも動き回るよ！", "A fox spirit!\nIt darts up and down as well!"),
    ("EVENT_060_02", "狐火の姿になると、\n1手ごとに逃げ回るんだって！",
     "In its foxfire form it runs\naround after every turn!"),
    ("EVENT_066_01", "大きな花火玉が置いてある！\nタップして一気に消そう！",
     "Giant firework shells on the board!\nTap them to clear a huge area!"),
    ("EVENT_075_01", "またあやしいちょうちん…\nさわったら地獄ステージだよ！",
     "Another shady lantern...\nTouch it and it's a Hell stage!"),
    ("EVENT_480_01", "これが最後のステージだ！\nみんな来てる…！", "This is the last stage!\nThey've all come...!"),
    ("EVENT_480_02", "いっしょに灯りを取りもどそう！\nお祭りのフィナーレだよ！",
     "Let's win the lights back together!\nIt's the festival's grand finale!"),
    ("EVENT_480_03", "あと少し！\n最後の花火を上げよう！", "Almost there!\nLet's launch the last fireworks!"),
]

# The first stage of each area from the third: the area greets the player.
_AREA_GREETINGS = {
    3: ("桜並木に来たよ！\n花びらがきれいだね。", "We've reached Cherry Blossom Lane!\nLook at the petals!"),
    4: ("花火の夜だ！\n空がにぎやかになってきた！", "It's the Night of Fireworks!\nThe sky is getting lively!"),
    5: ("灯籠流しの川に着いたよ！\n灯りがゆらゆらしてる。", "We made it to the Lantern River!\nThe lights are drifting by."),
    6: ("盆踊りの広場だ！\nいっしょにおどろう！", "The Bon Dance Square!\nLet's dance together!"),
    7: ("狐火の小道…\nちょっとこわいけど、進もう。", "The Foxfire Path...\nA little spooky, but let's go."),
    8: ("鬼の山に来ちゃった…\n気をつけて進もう。", "We've reached Oni Mountain...\nLet's tread carefully."),
    9: ("金魚すくいの池だ！\n金魚がいっぱい！", "The Goldfish Pond!\nSo many goldfish!"),
    10: ("提灯の坂道だよ。\nのぼった先に何があるかな？", "The Lantern Slope.\nI wonder what's at the top?"),
    11: ("りんご飴の屋台だ！\nあまいにおいがする～！", "Candy Apple Stalls!\nIt smells so sweet!"),
    12: ("風鈴の回廊…\nすずしい音がするね。", "The Wind Chime Corridor...\nWhat a cool, clear sound."),
    13: ("月見の丘に着いたよ。\nお月さまが大きい！", "We're on Moon-Viewing Hill.\nThe moon is huge!"),
    14: ("太鼓の櫓だ！\nおなかにひびくね！", "The Drum Tower!\nYou can feel the beat!"),
    15: ("蛍の沢だよ。\n光がふわふわ飛んでる。", "The Firefly Stream.\nLittle lights are floating about."),
    16: ("お面の市だ！\nどのお面がいいかな？", "The Mask Market!\nWhich mask should I pick?"),
    17: ("星祭りの橋だよ。\n短冊にお願いを書こう！", "The Star Festival Bridge.\nLet's write our wishes!"),
    18: ("射的の小路だ！\nねらいをさだめて…！", "Shooting Gallery Lane!\nTake aim...!"),
    19: ("神楽の舞台に来たよ。\n笛の音がきれいだね。", "We've come to the Kagura Stage.\nWhat a lovely flute."),
    20: ("天の川の渡しだ！\n星の川を渡ろう！", "The Milky Way Ferry!\nLet's cross the river of stars!"),
    21: ("百鬼夜行の森…！\nあやかしがいっぱいいる！", "The Night Parade Forest...!\nIt's full of spirits!"),
    22: ("紅葉の古寺だよ。\n葉っぱがまっ赤！", "The Maple Temple.\nThe leaves are bright red!"),
    23: ("雪灯りの里だ！\n夏なのに雪…？", "Snow Lantern Village!\nSnow... in summer?"),
    24: ("大鳥居が見えた！\nもうすぐ夜明けだよ。", "There's the Great Gate!\nDawn is almost here."),
}

# Who a boss stage announces, by its first boss.
_BOSS_LINES = {
    800: ("EVENT_BOSS_ONI", "鬼がまた来た！\nとなりで消してやっつけよう！", "The oni is back!\nClear blocks next to it to beat it!"),
    802: ("EVENT_BOSS_TANUKI", "たぬきが箱を落としてくる！\n早めにやっつけよう！",
          "The tanuki keeps dropping boxes!\nBeat it quickly!"),
    803: ("EVENT_BOSS_KITSUNE", "狐のあやかしだ！\n動き回る前につかまえよう！",
          "The fox spirit!\nCatch it before it runs off!"),
}
_BOSS_CROWD = ("EVENT_BOSS_MANY", "あやかしがいっぱい…！\nひとりずつやっつけよう！",
               "So many spirits...!\nLet's beat them one at a time!")
_HELL_LINE = ("EVENT_HELL", "あのちょうちんには近づかないで…\n地獄ステージになっちゃうよ！",
              "Keep away from that lantern...\nIt turns the stage into Hell!")

# Replaced lines of stages 21-40: an area there is now 20 stages long.
REPLACED_EVENTS = {"EVENT_021_01": "EVENT_021_03", "EVENT_031_01": "EVENT_031_02",
                   "EVENT_036_01": "EVENT_036_02"}


def _late_rows():
    from content_data import HELL_STAGES, LATE_BOSSES
    rows = list(_TEACH)
    texts = list(TEXTS_LATE)
    taught = {r[0] for r in _TEACH}
    for area, (ja, en) in sorted(_AREA_GREETINGS.items()):
        stage = (area - 1) * 20 + 1
        key = f"EVENT_{stage:03d}_01"
        rows.append((stage, 0, "Girl" if area % 2 else "Kao", key, 2 if area % 2 else 3, "None", 0.0))
        texts.append((key, ja, en))
    used = set()
    for stage, bosses in sorted(LATE_BOSSES.items()):
        if stage in taught:
            continue
        key, ja, en = _BOSS_CROWD if len(bosses) > 1 else _BOSS_LINES[bosses[0]]
        rows.append((stage, 0, "Kao", key, 5, "None", 0.0))
        if key not in used:
            texts.append((key, ja, en))
            used.add(key)
    for stage in sorted(HELL_STAGES):
        if stage > 40 and stage not in taught:
            rows.append((stage, 0, "Girl", _HELL_LINE[0], 6, "None", 0.0))
    texts.append(_HELL_LINE)
    rows.sort(key=lambda r: r[0])
    return rows, texts


EVENTS_LATE, LOCALIZE_LATE = _late_rows()
