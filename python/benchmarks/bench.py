#!/usr/bin/python3
"""Times compare_bic on 100,000 BICs to a DataFrame and its call on 10 models, against an
unpacked wheel: medians and bests of repeated calls, not a test.

  /usr/bin/python3 python/benchmarks/bench.py UNPACKED_WHEEL_FOLDER
"""

import random
import statistics
import sys
import time

sys.path.insert(0, sys.argv[1])
import selvane  # noqa: E402  (from the folder given)


def timed(call, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return statistics.median(times) * 1e3, min(times) * 1e3


random.seed(1)
big = [1000.0 + random.random() * 50 for _ in range(100_000)]
names = [f"m{i}" for i in range(100_000)]
small = {f"m{i}": 100.0 + i for i in range(10)}
print("100,000 BICs to a DataFrame: median %.1f ms, best %.1f ms"
      % timed(lambda: selvane.compare_bic(big, names=names), 7))
print("10 models: median %.3f ms, best %.3f ms" % timed(lambda: selvane.compare_bic(small), 300))
