"""What the bot tuning settled per stage (written by tune.py, read by gen_tables.py): the turn limit
and star border of each stage, and a share by which a stage's goal counts were lowered when even
the most turns the tuning allows did not bring its clear rate into its band."""

TURNS = {}
STAR_BORDER = {}
GOAL_SCALE = {}
