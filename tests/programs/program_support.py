"""What the tests that start a built program share: a /dev of the program's
own that holds no serial port (a private mount namespace), so nothing of
this machine's ports is probed, and ending a process the test started."""
import os
import signal
import subprocess

# Runs "$@" with a /dev that holds only what a program needs besides serial
# ports: null, zero, full, random, urandom, tty, ptmx, pts (a simulator's
# pseudo-terminal) and an empty shm. $DEVDIR is an empty folder to build it in.
PRIVATE_DEV = r'''set -e
for n in null zero full random urandom tty ptmx; do touch "$DEVDIR/$n"; mount --bind "/dev/$n" "$DEVDIR/$n"; done
mkdir "$DEVDIR/pts" "$DEVDIR/shm"
mount --rbind /dev/pts "$DEVDIR/pts"
mount -t tmpfs tmpfs "$DEVDIR/shm"
mount --rbind "$DEVDIR" /dev
exec "$@"'''


def unshare_prefix():
    prefix = ["unshare", "--mount", "--propagation", "private"]
    if os.geteuid() != 0:
        prefix[1:1] = ["--user", "--map-root-user"]
    return prefix


def private_dev_works():
    """True when a private mount namespace can be made here."""
    return subprocess.run(unshare_prefix() + ["true"], capture_output=True).returncode == 0


def start_with_private_dev(argv, devdir, env):
    """Starts argv with a /dev of its own, built in the empty folder devdir."""
    return subprocess.Popen(unshare_prefix() + ["sh", "-c", PRIVATE_DEV, "sh"] + argv,
                            env=dict(env, DEVDIR=devdir), stdin=subprocess.DEVNULL)


def stop(proc):
    """Ends a process this run started: SIGTERM, then SIGKILL after 15 s."""
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=15)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
