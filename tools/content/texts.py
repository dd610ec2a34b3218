"""Localisation rows for the keys the generated tables name from stage 21 on.

LocalizeData.csv is written by hand; gen_tables.py only appends the rows below whose key the
file does not hold yet (at its end, in this order), so hand edits are never overwritten.
A line break inside a text is written as the two characters \\n, as in the rest of the file.
"""

LOCALIZE = [
    ("AREA_05", "灯籠流しの川", "Lantern River"),
    ("AREA_06", "盆踊りの広場", "Bon Dance Square"),
    ("AREA_07", "狐火の小道", "Foxfire Path"),
    ("AREA_08", "鬼の山", "Oni Mountain"),
    ("EVENT_021_01", "灯籠流しの川に着いたよ！\nきれいだね！",
     "We made it to the Lantern River!\nIsn't it pretty?"),
    ("EVENT_021_02", "青と紫のブロックを\nたくさん集めよう！", "Let's collect lots of\nblue and purple blocks!"),
    ("EVENT_023_01", "つぼのとなりで消すと数が減るよ。\nつぼはこわれないんだ。",
     "Clear blocks next to a vase to count it.\nVases never break."),
    ("EVENT_024_01", "風船は、となりで同じ色を消すと\n割れるよ！",
     "A balloon pops when you clear\nits colour right next to it!"),
    ("EVENT_025_01", "箱がかたい…！\nロケットでまとめてこわそう。",
     "These boxes are tough...\nUse rockets to break a bunch!"),
    ("EVENT_026_01", "ゼリーがまた出た！\n放っておくとどんどん増えるよ！",
     "The jelly's back!\nLeave it alone and it spreads!"),
    ("EVENT_026_02", "となりで消して、\n増える前にやっつけよう！", "Clear blocks next to it\nbefore it grows!"),
    ("EVENT_027_01", "盆踊りの花が咲いてる！\n一番下まで落とすと集められるよ。",
     "Festival flowers! Drop them to\nthe bottom row to collect them."),
    ("EVENT_028_01", "おもちのマスのブロックは落ちないよ。\nその上で消して、はがそう！",
     "Blocks on mochi can't fall.\nMatch on top of it to peel it off!"),
    ("EVENT_030_01", "たぬきが化けて出た！", "A tanuki is playing tricks on us!"),
    ("EVENT_030_02", "となりで消して、\n体力を0にしよう！", "Clear blocks next to it\nand bring its HP to zero!"),
    ("EVENT_030_03", "いい調子！\nたぬきがひるんでる！", "Nice work!\nThe tanuki is flinching!"),
    ("EVENT_031_01", "狐火の小道…\nちょっとこわいけど、進もう。", "The Foxfire Path...\nA little spooky, but let's go."),
    ("EVENT_033_01", "ゼリーが箱のすき間に\nもぐりこんでる！", "The jelly is creeping\nbetween the boxes!"),
    ("EVENT_035_01", "あのちょうちん、\nなんだかあやしい顔をしてるね…",
     "That lantern over there...\nIt has a suspicious face."),
    ("EVENT_035_02", "さわると地獄ステージになるんだって！\nコンティニューできないよ！",
     "Touch it and the stage turns into Hell!\nThere are no continues there!"),
    ("EVENT_036_01", "鬼の山に来ちゃった…\n箱がいっぱい！", "We've reached Oni Mountain...\nSo many boxes!"),
    ("EVENT_038_01", "白い風船は、となりで\nどの色を消しても割れるよ！",
     "White balloons pop next to\na match of any colour!"),
    ("EVENT_040_01", "鬼とたぬきが\nいっしょに来た！？", "The oni AND the tanuki\nat the same time!?"),
    ("EVENT_040_02", "負けないよ！\nお祭りはわたしたちが守る！", "We won't lose!\nWe'll protect the festival!"),
    ("EVENT_040_03", "あと少し！\n花火を上げよう！", "Almost there!\nLet's light the fireworks!"),
]
LOCALIZE_KEYS = {k for k, _, _ in LOCALIZE}
