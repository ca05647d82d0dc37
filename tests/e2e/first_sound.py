#!/usr/bin/env python3
"""Times the first sound the program writes to ALSA's file output against the wall clock.

    first_sound.py WAV PHASE TIMEOUT [-- COMMAND...]

Waits until the wall clock is PHASE (0 to 1) into a second, runs COMMAND (if any), noting the wall
clock just before and just after it, then watches WAV until samples that are not silence are
written to it, or TIMEOUT seconds pass. Prints "<before> <after> <sound>" in seconds since the
epoch, <sound> being "none" when nothing sounded. The output writes samples as the player hands
them over (a file sink takes them at once), so the moment the file grows with sound is the moment
the program started the alarm.
"""
import os
import struct
import subprocess
import sys
import time

HEADER = 44  # the WAV header ALSA's file output writes first
LOUD = 300   # a sample beyond this is sound, not silence


def size(path):
    try:
        return os.stat(path).st_size
    except FileNotFoundError:
        return 0


def sounds(path, start, end):
    """Whether bytes start..end of the WAV hold a sample that is not silence."""
    start = max(start, HEADER)
    start += (start - HEADER) % 2
    if end <= start:
        return False
    with open(path, 'rb') as f:
        f.seek(start)
        data = f.read(end - start)
    n = len(data) // 2
    return any(abs(v) > LOUD for v in struct.unpack('<%dh' % n, data[:2 * n]))


def main():
    wav, phase, timeout = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    command = sys.argv[sys.argv.index('--') + 1:] if '--' in sys.argv else []
    seen = size(wav)
    # To the millisecond: asleep until just before, then a short busy wait.
    target = int(time.time()) + 1 + phase
    time.sleep(max(0.0, target - time.time() - 0.02))
    while time.time() < target:
        pass
    before = time.time()
    if command:
        subprocess.run(command, stdout=subprocess.DEVNULL, check=False)
    after = time.time()
    deadline = after + timeout
    while time.time() < deadline:
        now_size = size(wav)
        if now_size > seen:
            stamp = time.time()
            if sounds(wav, seen, now_size):
                print('%.3f %.3f %.3f' % (before, after, stamp))
                return
            seen = now_size
        time.sleep(0.002)
    print('%.3f %.3f none' % (before, after))


if __name__ == '__main__':
    main()
