#!/usr/bin/env python3
"""Writes resources/initial_history.csv, Lumora's built-in sample history.

The draws are not real results: each is five different numbers 1..35 drawn uniformly with a
fixed seed, so running this again gives the same file. Three draws older than the last 260 are
placeholders of five zeros (draws whose numbers are unknown). Dates follow the game's schedule:
Tuesdays and Fridays from Friday October 11, 1991 to Friday January 7, 1994, then Monday to
Friday from January 10, 1994.

    python3 resources/generate_history.py > resources/initial_history.csv
"""

import datetime
import random
import sys

SEED = 19911011
DRAW_COUNT = 1053
RING_SIZE = 260
PLACEHOLDER_COUNT = 3
FIRST_DRAW = datetime.date(1991, 10, 11)
FIRST_WEEKDAY_INDEX = 235
FIRST_WEEKDAY_DRAW = datetime.date(1994, 1, 10)


def draw_date(k):
    if k < FIRST_WEEKDAY_INDEX:
        return FIRST_DRAW + datetime.timedelta(days=(k // 2) * 7 + (k % 2) * 4)
    weekday_draw = k - FIRST_WEEKDAY_INDEX
    return FIRST_WEEKDAY_DRAW + datetime.timedelta(days=(weekday_draw // 5) * 7 + weekday_draw % 5)


def main():
    rng = random.Random(SEED)
    draws = [sorted(rng.sample(range(1, 36), 5)) for _ in range(DRAW_COUNT)]
    # Placeholders lie strictly before the last 260 draws and after the first draw.
    for k in rng.sample(range(1, DRAW_COUNT - RING_SIZE), PLACEHOLDER_COUNT):
        draws[k] = [0, 0, 0, 0, 0]
    out = sys.stdout
    out.write("index,date,n1,n2,n3,n4,n5\n")
    for k, numbers in enumerate(draws):
        out.write("%d,%s,%s\n" % (k, draw_date(k).isoformat(), ",".join(str(n) for n in numbers)))


if __name__ == "__main__":
    main()
