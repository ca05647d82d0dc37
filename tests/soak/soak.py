#!/usr/bin/python3
"""Simulated days of the real program, judged from outside.

The program runs under libfaketime with its clock at the real clock plus an offset read from a file
at every reading (FAKETIME_NO_CACHE), so that this script knows the program's time to the
millisecond at any moment: program time = real time + offset. Between the moments that matter the
offset moves on in steps (SPEED simulated seconds per real second), a few seconds before each
time-up it stands still, so the time-up comes at the real pace and its second can be judged.

Every time-up is checked: its TimeUp signal on the session bus (watched by dbus-monitor, stamped
with the real time it arrived, turned into the program's time), exactly once, never before it was
due and within its second (a countdown: not before the command's start plus its length, and less
than a second after the command's answer plus its length; a time of day: within the second it
names, or the first second after it when a change to summer time skips it); a time-up that fell in
a sleep or a clock jumped forward rings within the second after the wake-up or the jump; every ring
grows the recorded sound. Before each sleep the restore file is removed and must be back, naming
the running timers, once PrepareForSleep(true) has been sent.

    soak.py <work folder> <recorded sound file> <days: 1 or 7> <simulated seconds per real second>
"""
import os
import re
import signal
import subprocess
import sys
import threading
import time

WORK, WAV, DAYS, SPEED = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
PROGRAM = os.path.join(WORK, 'program', 'Plovenix')
RESTORE = os.path.join(WORK, 'program', 'TimerRestore.dat')
OFFSET_FILE = os.path.join(WORK, 'faketime')
# Summer time from 29 March 02:00 (to 03:00) to 3 April 03:00 (back to 02:00): both changes in one week.
TZ = 'XST-1XDT,J88/2,J93/3'
os.environ['TZ'] = TZ
time.tzset()
# Seconds of the program's clock a time-up is approached at the real pace.
LEAD = 2.0
# How long after its second a ring is waited for before it counts as missed (real seconds).
GRACE = 1.5
STEP_PAUSE = 0.25


def local(text):
    """Epoch seconds of a local date and time "YYYY-MM-DD HH:MM[:SS]" (the first, for a doubled hour)."""
    parts = [int(x) for x in re.split('[-: ]', text)]
    parts += [0] * (6 - len(parts))
    for dst in (1, 0):
        t = time.mktime((parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], 0, 0, dst))
        if list(time.localtime(t)[:6]) == parts:
            return t
    raise ValueError('%s does not exist in %s' % (text, TZ))


def show(t):
    """The program's time t as its clock reads it."""
    return time.strftime('%a %Y-%m-%d %H:%M:%S', time.localtime(t)) + ('%.3f' % (t % 1))[1:] + \
        time.strftime(' %Z', time.localtime(t))


def failure(text):
    print('FAILED: ' + text, flush=True)
    FAILURES.append(text)


FAILURES = []


# --- the program's clock -------------------------------------------------------------------------

class Clock:
    def __init__(self, start):
        self.offset = 0.0
        self.history = []  # (real time written, offset)
        self.set(start - time.time())

    def set(self, offset):
        self.offset = offset
        tmp = OFFSET_FILE + '.new'
        with open(tmp, 'w') as f:
            f.write('%+.3f\n' % offset)
        os.replace(tmp, OFFSET_FILE)
        self.history.append((time.time(), offset))

    def now(self):
        return time.time() + self.offset

    def at(self, real):
        """The program's time at real time `real` (the offset in force then)."""
        offset = self.history[0][1]
        for written, o in self.history:
            if written <= real:
                offset = o
        return real + offset

    def run_to(self, target):
        """Moves the program's clock on, in steps, to `target` (never past it)."""
        while self.now() < target - 0.001:
            self.set(self.offset + min(SPEED * STEP_PAUSE, target - self.now()))
            time.sleep(STEP_PAUSE)

    def wait_until(self, target):
        """Lets the program's clock run at the real pace until `target`."""
        while self.now() < target:
            time.sleep(min(0.05, target - self.now()))


# --- what the program says -------------------------------------------------------------------------

class Signals:
    """TimeUp signals of the program's bus service, with the real time each arrived."""

    def __init__(self):
        self.lock = threading.Lock()
        self.items = []  # (real time, id, title)
        self.proc = subprocess.Popen(
            ['dbus-monitor', '--session', "type='signal',interface='io.github.plovenix.Plovenix',member='TimeUp'"],
            stdout=subprocess.PIPE, text=True, bufsize=1)
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        pending = None
        for line in self.proc.stdout:
            m = re.match(r'signal time=([0-9.]+) .*member=TimeUp', line)
            if m:
                pending = [float(m.group(1))]
                continue
            if pending is None:
                continue
            m = re.match(r'\s+uint64 (\d+)', line)
            if m and len(pending) == 1:
                pending.append(int(m.group(1)))
                continue
            m = re.match(r'\s+string "(.*)"', line)
            if m and len(pending) == 2:
                with self.lock:
                    self.items.append((pending[0], pending[1], m.group(1)))
                pending = None

    def ids(self):
        with self.lock:
            return {ident for _, ident, _ in self.items}

    def take(self):
        with self.lock:
            items, self.items = self.items, []
        return items


def sound_size():
    try:
        return os.path.getsize(WAV)
    except OSError:
        return 0


def cli(*args):
    r = subprocess.run([PROGRAM, *args], capture_output=True, text=True, timeout=20)
    if r.returncode != 0:
        failure('%s: exit %d: %s' % (' '.join(args), r.returncode, r.stderr.strip()))
    return r.stdout.strip()


def logind(method, *args):
    r = subprocess.run(['gdbus', 'call', '--system', '--dest', 'org.freedesktop.login1', '--object-path',
                        '/org/freedesktop/login1', '--method', method, *args],
                       capture_output=True, text=True, timeout=20)
    return r.returncode == 0, r.stdout.strip() + r.stderr.strip()


def prepare_for_sleep(start):
    ok, out = logind('org.freedesktop.DBus.Mock.EmitSignal', 'org.freedesktop.login1.Manager', 'PrepareForSleep',
                     'b', '[<%s>]' % ('true' if start else 'false'))
    if not ok:
        failure('the mock logind did not send PrepareForSleep(%s): %s' % (start, out))


# --- the model: when each timer is due -----------------------------------------------------------

DAY_NAMES = ['mon', 'tue', 'wed', 'thu', 'fri', 'sat', 'sun']


def days_of(spec):
    out = set()
    for part in spec.split(','):
        a, _, b = part.partition('-')
        i, j = DAY_NAMES.index(a), DAY_NAMES.index(b or a)
        out.update(range(i, j + 1))
    return out


def occurrence_after(t, hhmm, days):
    """The first moment after t at which the local clock reaches hh:mm on one of `days`: the second the
    clock first reads it, or the first second after a change to summer time that skips it."""
    hour, minute = map(int, hhmm.split(':'))
    day = time.localtime(t)
    for n in range(0, 9):
        y, mo, d = time.localtime(time.mktime((day.tm_year, day.tm_mon, day.tm_mday + n, 12, 0, 0, 0, 0, -1)))[:3]
        if time.localtime(time.mktime((y, mo, d, 12, 0, 0, 0, 0, -1))).tm_wday not in days:
            continue
        # Minute by minute from the day's first moment: the first whose local reading is hh:mm or later.
        s = time.mktime((y, mo, d, 0, 0, 0, 0, 0, -1))
        while time.localtime(s)[:3] != (y, mo, d):
            s += 60
        s -= s % 60
        while True:
            lt = time.localtime(s)
            if lt[:3] != (y, mo, d):
                break
            if (lt.tm_hour, lt.tm_min) >= (hour, minute):
                if s > t:
                    return s
                break
            s += 60
    raise AssertionError('no occurrence of %s' % hhmm)


class Timer:
    def __init__(self, name, kind, **kw):
        self.name, self.kind = name, kind
        self.id = None
        self.due = None       # the program's time it is next due at, None when it is not running
        self.early = None     # never before this
        self.late = None      # ring before this (exclusive)
        self.hhmm = kw.get('hhmm')
        self.days = kw.get('days')
        self.repeat = kw.get('repeat', False)
        self.seconds = kw.get('seconds')
        self.rung = 0
        self.anchor = None    # a wake-up or jump the ring is judged from, in place of the due moment
        self.rang_at = None
        self.lateness = []

    def describe(self):
        return "timer '%s' (id %s)" % (self.name, self.id)


# --- the run ---------------------------------------------------------------------------------------

def main():
    start = local('2026-03-28 12:00:00')
    end = start + DAYS * 86400
    clock = Clock(start)
    signals = Signals()

    # The private system bus and its logind.
    system_bus = subprocess.Popen(['dbus-daemon', '--session', '--nofork', '--print-address'], stdout=subprocess.PIPE,
                                  text=True)
    os.environ['DBUS_SYSTEM_BUS_ADDRESS'] = system_bus.stdout.readline().strip()
    mock = subprocess.Popen(['/usr/bin/python3', '-m', 'dbusmock', '--system', '--template', 'logind'],
                            stdout=open(os.path.join(WORK, 'logind.log'), 'w'), stderr=subprocess.STDOUT)
    for _ in range(100):
        if logind('org.freedesktop.login1.Manager.ListInhibitors')[0]:
            break
        time.sleep(0.1)
    else:
        failure('the mock logind did not come up')
        return 1

    env = dict(os.environ, LD_PRELOAD=os.environ['FAKETIME_LIB'], FAKETIME_TIMESTAMP_FILE=OFFSET_FILE,
               FAKETIME_NO_CACHE='1', FAKETIME_DONT_FAKE_MONOTONIC='1', TZ=TZ)
    program = subprocess.Popen([PROGRAM], env=env, stdout=open(os.path.join(WORK, 'program.log'), 'w'),
                               stderr=subprocess.STDOUT)
    children = [program, mock, system_bus, signals.proc]
    try:
        for _ in range(100):
            if subprocess.run([PROGRAM, '--list'], capture_output=True).returncode == 0:
                break
            time.sleep(0.2)
        else:
            failure('the program did not come up on the session bus')
            return 1
        return run(clock, signals, program, start, end)
    finally:
        if program.poll() is None:
            subprocess.run([PROGRAM, '--quit'], capture_output=True, timeout=20)
            try:
                program.wait(10)
            except subprocess.TimeoutExpired:
                failure('the program still runs after --quit')
        for child in children:
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(5)
                except subprocess.TimeoutExpired:
                    child.kill()


def schedule(days):
    """(program's time, action, arguments): what happens when, in order."""
    s = [
        ('2026-03-28 12:00:05', 'add', 'Tea', 180),
        ('2026-03-28 12:00:05', 'at', 'Workdays', '07:00', 'mon-fri'),
        ('2026-03-28 12:00:05', 'at', 'Sundays', '08:00', 'sun'),
        ('2026-03-28 12:00:05', 'at', 'Nightly', '02:30', 'daily'),
        ('2026-03-28 12:00:05', 'at', 'Once', '09:15', None),
        # Five hours over the change to summer time: due at 05:30 by the clock.
        ('2026-03-28 23:30:00', 'add', 'Overnight', 5 * 3600),
        # Asleep from 10:00 to 10:40 while a countdown comes due at 10:20.
        ('2026-03-29 09:50:00', 'add', 'Nap', 30 * 60),
        ('2026-03-29 10:00:00', 'sleep', 40 * 60),
        # The clock set back an hour at 11:10: a 20-minute countdown lasts an hour longer by the clock.
        ('2026-03-29 11:00:00', 'add', 'Stretched', 20 * 60),
        ('2026-03-29 11:10:00', 'jump', -3600),
    ]
    if days > 1:
        s += [
            # The clock set ahead 45 minutes at 10:10 Monday: a countdown due at 10:30 rings at the jump.
            ('2026-03-30 10:00:00', 'add', 'Skipped', 30 * 60),
            ('2026-03-30 10:10:00', 'jump', 45 * 60),
            # Asleep Tuesday 06:30 to 07:20 over the weekday alarm.
            ('2026-03-31 06:30:00', 'sleep', 50 * 60),
            # Four hours ten over the change back to winter time (03:00 summer time is 02:00 again).
            ('2026-04-02 23:30:00', 'add', 'Fall back', 4 * 3600 + 600),
            # Asleep Saturday 01:00 to 04:00 over the nightly alarm.
            ('2026-04-04 01:00:00', 'sleep', 3 * 3600),
        ]
    return [(local(t), action, args) for t, action, *args in s]


def run(clock, signals, program, start, end):
    timers = []
    actions = schedule(DAYS)
    groups = 0
    lateness = []  # seconds after the due moment (or the wake-up) of each ring
    stats = {'expected': 0, 'rung': 0, 'missed': 0, 'double': 0, 'early': 0, 'late': 0, 'silent': 0}
    by_id = {}

    def running():
        return [t for t in timers if t.due is not None]

    def judge():
        """Matches the signals that came in to the timers. A timer whose ring is more than GRACE overdue
        (past the end of its second, or of the second after its wake-up) counts as missed."""
        nonlocal groups
        for real, ident, title in signals.take():
            at = clock.at(real)
            t = by_id.get(ident)
            if t is None:
                failure("a time-up of an unknown timer %d '%s' at %s" % (ident, title, show(at)))
                continue
            again = t.rang_at is not None and at - t.rang_at < 3600
            if t.due is None or at < t.early:
                kind = 'double' if t.due is None or again else 'early'
                stats[kind] += 1
                failure('%s rang %s at %s (%s)' % (t.describe(), 'again' if kind == 'double' else 'early', show(at),
                                                   'next due %s' % show(t.due) if t.due else 'not running'))
                continue
            stats['rung'] += 1
            t.rung += 1
            lateness.append(at - (t.anchor if t.anchor is not None else t.due))
            t.lateness.append(lateness[-1])
            if at >= t.late:
                stats['late'] += 1
                failure('%s rang late: at %s, due %s, by %s at the latest' % (t.describe(), show(at), show(t.due),
                                                                             show(t.late)))
            t.rang_at = at
            rearm(t, at)
        for t in running():
            if t.late + GRACE <= clock.now():
                stats['missed'] += 1
                failure('%s did not ring: due %s' % (t.describe(), show(t.due)))
                rearm(t, t.due)
        groups += 1

    def rearm(t, at):
        t.anchor = None
        if t.kind == 'alarm' and t.repeat:
            t.due = occurrence_after(at, t.hhmm, t.days)
            t.early, t.late = t.due, t.due + 1
            stats['expected'] += 1
        else:
            t.due = None

    def ring_window(group_due, wake=None, before=None):
        """Runs the clock through the due moment at the real pace (or takes the rings of a wake-up or
        jump), waits until every timer due has rung or had its time, then judges the rings and the sound."""
        if before is None:
            before = sound_size()
        anchor = group_due if wake is None else wake
        due = [t for t in running() if t.due <= anchor]
        expected = {t.id for t in due}
        deadline = max([t.late for t in due] + [anchor + 1]) + GRACE
        clock.wait_until(anchor)
        while clock.now() < deadline and not expected <= signals.ids():
            time.sleep(0.05)
        judge()
        for _ in range(30):
            if sound_size() > before:
                break
            time.sleep(0.05)
        else:
            stats['silent'] += 1
            failure('no sound for the time-up at %s' % show(anchor))
        # The alarm is stopped, as a user would, and the output allowed to fall still.
        cli('--stop')
        last = -1
        for _ in range(40):
            size = sound_size()
            if size == last:
                break
            last = size
            time.sleep(0.25)

    cursor_actions = list(actions)
    while True:
        next_action = cursor_actions[0][0] if cursor_actions else end
        next_due = min([t.due for t in running()] or [end])
        if min(next_action, next_due) >= end and not cursor_actions:
            clock.run_to(end)
            break
        if next_due <= next_action:
            clock.run_to(next_due - LEAD)
            ring_window(next_due)
            continue
        at, action, args = cursor_actions.pop(0)
        clock.run_to(at)
        if action == 'add':
            name, seconds = args
            t = Timer(name, 'countdown', seconds=seconds)
            before = clock.now()
            t.id = int(cli('--add', '%ds' % seconds, '--title', name, '--alarm-time', '10'))
            after = clock.now()
            t.due = before + seconds
            t.early, t.late = before + seconds, after + seconds + 1
        else:
            if action == 'at':
                name, hhmm, days = args
                t = Timer(name, 'alarm', hhmm=hhmm, repeat=days is not None,
                          days=set(range(7)) if days in (None, 'daily') else days_of(days))
                extra = [] if days is None else ['--daily'] if days == 'daily' else ['--days', days]
                t.id = int(cli('--at', hhmm, '--title', name, '--alarm-time', '10', *extra))
                t.due = occurrence_after(clock.now(), hhmm, t.days)
                t.early, t.late = t.due, t.due + 1
            elif action == 'sleep':
                sleep(clock, program, args[0], running(), ring_window)
                continue
            elif action == 'jump':
                jump(clock, args[0], running(), ring_window)
                continue
        timers.append(t)
        by_id[t.id] = t
        stats['expected'] += 1

    time.sleep(GRACE)
    judge()
    # Alarms re-armed past the end were counted as expected; they are not due in the run.
    stats['expected'] -= len([t for t in running() if t.due >= end])
    report(stats, lateness, timers, groups)
    return 1 if FAILURES else 0


def sleep(clock, program, seconds, running, ring_window):
    """PrepareForSleep(true), the process stopped for `seconds` of the program's clock, then woken."""
    if os.path.exists(RESTORE):
        os.remove(RESTORE)
    prepare_for_sleep(True)
    for _ in range(40):
        if os.path.exists(RESTORE):
            break
        time.sleep(0.1)
    asleep = clock.now()
    try:
        with open(RESTORE, encoding='utf-8') as f:
            lines = f.read().splitlines()
        kept = {}
        for line in lines[1:]:
            fields = [x.strip('"') for x in line.split('","')]
            kept[fields[0]] = fields[7]
        for t in running:
            if kept.get(t.name) != '1':
                failure('%s is not kept as running in the restore file written before the sleep at %s: %r'
                        % (t.describe(), show(asleep), lines))
    except OSError:
        failure('no restore file was written before the sleep at %s' % show(asleep))
    program.send_signal(signal.SIGSTOP)
    before = sound_size()
    clock.set(clock.offset + seconds)
    program.send_signal(signal.SIGCONT)
    wake = clock.now()
    prepare_for_sleep(False)
    due = [t for t in running if t.due <= wake]
    for t in due:
        t.late, t.anchor = wake + 1, wake
    if due:
        ring_window(min(t.due for t in due), wake=wake, before=before)


def jump(clock, seconds, running, ring_window):
    """The clock set ahead or back by `seconds` while the program runs."""
    at = clock.now()
    before = sound_size()
    clock.set(clock.offset + seconds)
    if seconds > 0:
        due = [t for t in running if t.due <= at + seconds]
        for t in due:
            t.late, t.anchor = at + seconds + 1, at + seconds
        if due:
            ring_window(min(t.due for t in due), wake=at + seconds, before=before)


def report(stats, lateness, timers, groups):
    lateness = sorted(lateness)

    def pct(p):
        return lateness[min(len(lateness) - 1, int(p * len(lateness)))] if lateness else float('nan')

    print('== %d simulated day(s), %s to %s, TZ %s' % (DAYS, show(local('2026-03-28 12:00:00'))[:23],
                                                        show(local('2026-03-28 12:00:00') + DAYS * 86400)[:23], TZ))
    print('time-ups expected %d, rung %d; missed %d, doubles %d, early %d, late %d, silent %d'
          % (stats['expected'], stats['rung'], stats['missed'], stats['double'], stats['early'], stats['late'],
             stats['silent']))
    if lateness:
        print('lateness after the due moment or wake-up (simulated s): min %.3f, median %.3f, 90%% %.3f, max %.3f'
              % (lateness[0], pct(0.5), pct(0.9), lateness[-1]))
    for t in timers:
        print('  %-10s %-9s rung %d, late by %s s' % (t.name, t.kind, t.rung,
                                                     ', '.join('%.3f' % x for x in t.lateness) or '-'))
    print('soak: %s' % ('ok' if not FAILURES else '%d failure(s)' % len(FAILURES)), flush=True)


if __name__ == '__main__':
    sys.exit(main())
