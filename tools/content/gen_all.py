"""Regenerates all starter content (tables, boards, stories, pictures) and checks it."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check_content  # noqa: E402
import gen_art  # noqa: E402
import gen_story  # noqa: E402
import gen_tables  # noqa: E402

if __name__ == "__main__":
    gen_tables.main()
    if gen_story.main():
        sys.exit(1)
    gen_art.main()
    sys.exit(check_content.main())
