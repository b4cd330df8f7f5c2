"""What the Python tests that run the game share: their private display, the
game's own thread and the system call it is in, the preload a sanitizer
build needs, and the shared memory a game left behind.
"""

import os
import platform
import subprocess
import sys

WITH_XVFB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "with-xvfb")

# System call numbers by machine kind, as /proc/PID/task/TID/syscall gives
# them. A call the kind lacks (poll and select on arm64) is left out.
_SYSCALLS = {
    "x86_64": {
        "read": 0,
        "write": 1,
        "poll": 7,
        "writev": 20,
        "select": 23,
        "nanosleep": 35,
        "recvfrom": 45,
        "recvmsg": 47,
        "clock_nanosleep": 230,
        "pselect6": 270,
        "ppoll": 271,
    },
    "aarch64": {
        "read": 63,
        "write": 64,
        "writev": 66,
        "pselect6": 72,
        "ppoll": 73,
        "nanosleep": 101,
        "clock_nanosleep": 115,
        "recvfrom": 207,
        "recvmsg": 212,
    },
}


def syscalls(*names):
    """The numbers of the named system calls on this machine, as text."""
    machine = platform.machine()
    if machine not in _SYSCALLS:
        sys.exit(f"{sys.argv[0]}: no system call numbers for this machine ({machine})")
    table = _SYSCALLS[machine]
    return {str(table[n]) for n in names if n in table}


def private_display():
    """Runs this script again under with-xvfb unless it already runs there."""
    display = os.environ.get("DISPLAY")
    if not display or display != os.environ.get("WITH_XVFB_DISPLAY"):
        os.execv(WITH_XVFB, [WITH_XVFB, sys.executable, "-B", *sys.argv])
    return display


def game_thread(pid):
    """The game's own thread, the first one the main thread starts, or None."""
    tasks = []
    for tid in os.listdir(f"/proc/{pid}/task"):
        if int(tid) != pid:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            tasks.append((int(fields[19]), int(tid)))
    return min(tasks)[1] if tasks else None


def syscall_of(pid, tid):
    """The number of the system call thread `tid` is in, as text ("running" when in none)."""
    with open(f"/proc/{pid}/task/{tid}/syscall") as f:
        return f.read().split(" ", 1)[0]


def preload(game, *libraries):
    """LD_PRELOAD for `game` with these libraries: a sanitizer build's
    runtime has to come first among them."""
    found = list(libraries)
    ldd = subprocess.run(["ldd", game], capture_output=True, text=True).stdout
    for line in ldd.splitlines():
        words = line.split()
        if words and words[0].startswith("libasan.so"):
            found.insert(0, words[2])
    return " ".join(found)


# SHM_DEST in the mode /proc/sysvipc/shm shows: the segment goes with its
# last attachment.
_SHM_DEST = 0o1000


def segments_of(pid, since):
    """The SysV shared memory segments that process `pid`, started at `since`
    (time.time()), made: {id: whether it is marked for removal}."""
    found = {}
    with open("/proc/sysvipc/shm") as f:
        next(f)
        for line in f:
            fields = line.split()
            shmid, mode, creator, changed = fields[1], int(fields[2], 8), fields[4], fields[13]
            if int(creator) == pid and int(changed) >= int(since):
                found[int(shmid)] = bool(mode & _SHM_DEST)
    return found


def segments_left(pid, since):
    """Those of segments_of that nothing marked for removal: once the process
    has ended, segments that stay until the machine restarts."""
    return [shmid for shmid, marked in segments_of(pid, since).items() if not marked]
