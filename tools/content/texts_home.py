"""Localisation rows of the home hub: the area names of all 24 map pages (AREA_09 on; 01-08 are
in the file already) and the texts of the home screen, header, boxes, daily bonus, settings and
terms. Appended by gen_tables.py like texts.LOCALIZE: only keys the file lacks, in this order.
"""

_TERMS_JA = (
    "第1条（適用）\n"
    "この規約は「カオのおまつりパズル」（以下「本ゲーム」）のご利用について定めます。"
    "本ゲームを遊ぶと、この規約に同意したものとします。\n\n"
    "第2条（アカウント）\n"
    "引き継ぎ用のIDとパスワードは、お客様ご自身で大切に管理してください。"
    "他の人に教えないでください。\n\n"
    "第3条（コインとアイテム）\n"
    "コインとアイテムは本ゲームの中でのみ使えます。換金や払い戻しはできません。\n\n"
    "第4条（禁止事項）\n"
    "不正な手段で遊ぶこと、他のお客様や運営のじゃまをすることを禁止します。\n\n"
    "第5条（サービスの変更）\n"
    "内容の変更やメンテナンスのため、本ゲームを一時止めることがあります。\n\n"
    "第6条（個人情報）\n"
    "お客様の情報は、プライバシーポリシーにしたがって大切に取り扱います。"
)
_TERMS_EN = (
    "1. Scope\n"
    "These terms govern your use of Kao Puzzle (\"the game\"). By playing the game you agree "
    "to them.\n\n"
    "2. Your account\n"
    "Keep your transfer ID and password safe and to yourself.\n\n"
    "3. Coins and items\n"
    "Coins and items can only be used in the game. They cannot be exchanged for money or "
    "refunded.\n\n"
    "4. What is not allowed\n"
    "Cheating, and disturbing other players or the game's operation.\n\n"
    "5. Changes to the service\n"
    "The game may pause for updates and maintenance.\n\n"
    "6. Personal data\n"
    "We handle your data with care, as the privacy policy describes."
)

LOCALIZE_HOME = [
    ("AREA_09", "金魚すくいの池", "Goldfish Pond"),
    ("AREA_10", "提灯の坂道", "Lantern Slope"),
    ("AREA_11", "りんご飴の屋台", "Candy Apple Stalls"),
    ("AREA_12", "風鈴の回廊", "Wind Chime Corridor"),
    ("AREA_13", "月見の丘", "Moon-Viewing Hill"),
    ("AREA_14", "太鼓の櫓", "Drum Tower"),
    ("AREA_15", "蛍の沢", "Firefly Stream"),
    ("AREA_16", "お面の市", "Mask Market"),
    ("AREA_17", "星祭りの橋", "Star Festival Bridge"),
    ("AREA_18", "射的の小路", "Shooting Gallery Lane"),
    ("AREA_19", "神楽の舞台", "Kagura Stage"),
    ("AREA_20", "天の川の渡し", "Milky Way Ferry"),
    ("AREA_21", "百鬼夜行の森", "Night Parade Forest"),
    ("AREA_22", "紅葉の古寺", "Maple Temple"),
    ("AREA_23", "雪灯りの里", "Snow Lantern Village"),
    ("AREA_24", "大鳥居の夜明け", "Great Gate at Dawn"),
    ("HOME_SHOP", "ショップ", "Shop"),
    ("HOME_ALBUM", "アルバム", "Album"),
    ("HOME_RANKING", "ランキング", "Ranking"),
    ("LIFE_TITLE", "ライフ", "Lives"),
    ("LIFE_NEXT", "つぎのライフまで", "Next life in"),
    ("LIFE_REFILL_BUTTON", "100コインで回復", "Refill: 100 coins"),
    ("LIFE_FULL", "ライフは満タンです！", "Your lives are full!"),
    ("LIFE_REFILLING", "ライフを回復しています…", "Refilling your lives..."),
    ("LIFE_REFILL_FAILED", "ライフを回復できませんでした。\nコインは減っていません。",
     "Your lives could not be refilled.\nNo coins were spent."),
    ("LIFE_HINT", "ライフがないとステージに挑戦できません", "You need a life to play a stage."),
    ("SETTING_TITLE", "設定", "Settings"),
    ("SETTING_NAME", "なまえ", "Name"),
    ("SETTING_SE", "効果音", "Sound effects"),
    ("SETTING_BGM", "BGM", "Music"),
    ("SETTING_VIBRATION", "振動", "Vibration"),
    ("SETTING_ITEMS", "もちもの", "Your items"),
    ("SETTING_TAKEOVER", "引き継ぎ情報", "Account transfer"),
    ("SETTING_GIVE_UP", "ホームへもどる", "Back to home"),
    ("TERMS_TITLE", "利用規約", "Terms of Use"),
    ("TERMS_LEAD", "はじめる前に、利用規約と\nプライバシーポリシーをご確認ください。",
     "Before you start, please read the terms\nof use and the privacy policy."),
    ("TERMS_TEXT", _TERMS_JA, _TERMS_EN),
    ("TERMS_AGREE", "利用規約に同意する", "I agree to the terms of use"),
    ("TERMS_PRIVACY", "プライバシーポリシーを読む", "Read the privacy policy"),
    ("TERMS_ACCEPT", "同意してはじめる", "Agree and start"),
    ("NAME_TITLE", "なまえ", "Your name"),
    ("NAME_LEAD", "なまえを入力してください", "Please enter your name."),
    ("NAME_DECIDE", "決定", "OK"),
    ("LEFT_BOX_TITLE", "ごほうび箱", "Reward Box"),
    ("LEFT_BOX_WAIT", "20ステージクリアするごとに\n開けられます", "Opens every time you\nclear 20 stages."),
    ("RIGHT_BOX_TITLE", "星の箱", "Star Box"),
    ("RIGHT_BOX_WAIT", "星を20個あつめると\n開けられます", "Opens when you have\ncollected 20 stars."),
    ("HELL_BOX_TITLE", "地獄の箱", "Hell Box"),
    ("REWARD_FAILED", "ごほうびを受け取れませんでした。\nもう一度ためしてください。",
     "The reward could not be received.\nPlease try again."),
    ("DAILY_TITLE", "デイリーボーナス", "Daily Bonus"),
    ("DAILY_MESSAGE", "今日のボーナスは受け取りました。\nまた明日きてね！",
     "You have received today's bonus.\nCome back tomorrow!"),
    ("DAILY_TOMORROW", "また明日もきてね！", "See you again tomorrow!"),
    ("UNLOCK_LEAD", "新しいエリアが開いた！", "A new area is open!"),
    ("REVIEW_TITLE", "レビュー", "Review"),
    ("REVIEW_MESSAGE", "ここまで遊んでくれてありがとう！\nよかったらレビューで応援してね。",
     "Thank you for playing this far!\nWould you cheer us on with a review?"),
    ("REVIEW_BUTTON", "レビューを書く", "Write a review"),
]
