#!/usr/bin/python3
"""Saves cut short and failed by the device, through a preloaded library of our own.

In place (a file with a second name, a folder the player cannot write): the save is cut
after each page's worth of bytes, by killing the program there or by failing its writes;
the next start must never refuse the file, and loads the new record, completed from the
copy the save kept. Atomic saves: an error on the temporary's write, flush or rename must leave the old
file as it was; a full device writes in place only a record no longer than the old one. A
save's temporary is locked while it has a name: a start in the meantime waits and leaves it.

    tests/savetrials/cutsaves.py --sim PATH --shim PATH
"""
import argparse
import fcntl
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from savetrials import BAD, Folder, case, dumps  # noqa: E402

PAGE = 4096
NOBODY = 65534
# A Marathon round of Three Peaks given up at once: its statistics page saves one round
# more than the file held; the program then quits, saving again.
ROUND = ("on dialog 131 type 1009 CUT; click 1003; click 1\nmenu 32778\nclick 95 410\n"
         "wait 6000\ndump\nquit\n")


def run(sim, folder, script, env=None, user=None):
    command = [sim]
    if user is not None:
        command = ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups"] + command
    done = subprocess.run(command, cwd=folder, input=script.encode(), capture_output=True,
                          timeout=60, env=dict(os.environ, **(env or {})))
    return (done.returncode, done.stdout.decode("utf-8", "replace").splitlines(),
            done.stderr.decode("utf-8", "replace"))


def rounds_after(sim, folder, user=None, env=None):
    """The next start's rounds of the first game, or a problem."""
    status, lines, said = run(sim, folder, "dump\nquit\n", env=env, user=user)
    loaded = dumps(lines)
    if status != 0 or not loaded or any(BAD in line for line in lines):
        return None, said, "the next start refused the file: %s %s" % (status, lines[:2])
    return loaded[0]["stats"]["roundsPlayed"][0], said, None


class InPlace:
    """A folder where saves go in place: a second name for the file, or a folder the player
    cannot write (as root, the player is "nobody")."""

    def __init__(self, game_dir, kind):
        self.folder = Folder(game_dir)
        self.kind = kind
        self.state = tempfile.mkdtemp(prefix="pipsquare-state-")
        os.chmod(self.state, 0o777)
        self.env = {"XDG_STATE_HOME": self.state}
        self.user = None
        if kind == "linked":
            os.link(self.folder.data, os.path.join(self.folder.path, "second.dat"))
        else:
            if os.geteuid() == 0:
                self.user = NOBODY
                os.chown(self.folder.data, NOBODY, NOBODY)
            os.chmod(self.folder.path, 0o555)

    def strays(self):
        left = set(self.folder.strays()) - {"second.dat"}
        left |= set(glob.glob(os.path.join(self.state, "pipsquare", "*")))
        return sorted(left)

    def remove(self):
        self.folder.remove()
        shutil.rmtree(self.state, ignore_errors=True)


def cut_in_place(sim, game_dir, kind, mode):
    """Cuts the in-place save after every page of bytes; answers the problems."""
    problems = []
    size = len(open(os.path.join(game_dir, "FDWin.dat"), "rb").read())
    cuts = restored = 0
    for after in range(0, size + PAGE, PAGE):
        place = InPlace(game_dir, kind)
        try:
            shim = dict(place.env, LD_PRELOAD=cut_in_place.shim,
                        PIPSQUARE_SHIM_PATH=place.folder.data, PIPSQUARE_SHIM_EXACT="1",
                        PIPSQUARE_SHIM_AFTER=str(after), PIPSQUARE_SHIM_WRITE=mode)
            status, lines, _ = run(sim, place.folder.path, ROUND, env=shim, user=place.user)
            if mode != "kill" and (status != 0 or any(l.startswith("msgbox") for l in lines)):
                problems.append("%s, %d bytes: the failed save was not silent" % (kind, after))
            cuts += 1
            rounds, said, problem = rounds_after(sim, place.folder.path, place.user, place.env)
            if problem:
                problems.append("%s, %s after %d bytes: %s" % (kind, mode, after, problem))
            elif rounds != 1:  # the copy the save kept completes it
                problems.append("%s, %s after %d bytes: %s rounds, not the new record"
                                % (kind, mode, after, rounds))
            restored += "restored" in said or "completed" in said
            if place.strays():
                problems.append("%s: stray files %s" % (kind, place.strays()))
            if kind == "linked" and open(place.folder.data, "rb").read() != open(
                    os.path.join(place.folder.path, "second.dat"), "rb").read():
                problems.append("the file's second name lost it")
        finally:
            place.remove()
    print("    %s, %s: %d saves cut, %d completed from the copy at the next start"
          % (kind, mode, cuts, restored))
    return problems


def atomic_failure(sim, game_dir, settings, longer=False):
    """A failure on the temporary: answers (problems, rounds the next start finds)."""
    folder = Folder(game_dir)
    try:
        if longer:  # no initials: the save's "CUT" makes the record three bytes longer
            data = open(folder.data, "rb").read()
            open(folder.data, "wb").write(data[:-8] + b"\0" + data[-4:])
        before = open(folder.data, "rb").read()
        shim = dict(settings, LD_PRELOAD=cut_in_place.shim,
                    PIPSQUARE_SHIM_PATH=folder.data + ".save-")
        status, lines, _ = run(sim, folder.path, ROUND, env=shim)
        problems = []
        if status != 0 or any(l.startswith("msgbox") for l in lines):
            problems.append("the failed save was not silent: %s" % status)
        after = open(folder.data, "rb").read()
        rounds, _, problem = rounds_after(sim, folder.path)
        if problem:
            problems.append(problem)
        if folder.strays():
            problems.append("stray files %s" % folder.strays())
        return problems, after == before, rounds
    finally:
        folder.remove()


def io_errors_keep_the_old_file(sim, game_dir):
    problems = []
    for name, settings in [("fsync", {"PIPSQUARE_SHIM_FSYNC": "eio"}),
                           ("rename", {"PIPSQUARE_SHIM_RENAME": "eio"}),
                           ("write", {"PIPSQUARE_SHIM_WRITE": "eio", "PIPSQUARE_SHIM_AFTER": "5000"})]:
        found, untouched, _ = atomic_failure(sim, game_dir, settings)
        problems += ["EIO on %s: %s" % (name, p) for p in found]
        if not untouched:
            problems.append("EIO on %s: FDWin.dat was written" % name)
    return problems


def full_device(sim, game_dir):
    problems = []
    full = {"PIPSQUARE_SHIM_WRITE": "enospc", "PIPSQUARE_SHIM_AFTER": "0"}
    found, _, rounds = atomic_failure(sim, game_dir, full)
    problems += found
    if rounds != 1:
        problems.append("a record no longer than the old was not written in place")
    found, untouched, _ = atomic_failure(sim, game_dir, full, longer=True)
    problems += found
    if not untouched:
        problems.append("a longer record was written in place on a full device")
    return problems


def blocked_in_lock(pid):
    try:
        return "lock" in open("/proc/%d/wchan" % pid).read()
    except OSError:
        return False


def wait_for(condition, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        if condition():
            return True
        time.sleep(0.01)
    return False


def temporary_is_never_unowned(sim, game_dir):
    """A save held just before its rename: its temporary is locked, and a start meanwhile
    waits for the save and leaves the temporary alone."""
    folder = Folder(game_dir)
    flag = os.path.join(tempfile.mkdtemp(prefix="pipsquare-hold-"), "held")
    try:
        shim = dict(os.environ, LD_PRELOAD=cut_in_place.shim,
                    PIPSQUARE_SHIM_PATH=folder.data + ".save-", PIPSQUARE_SHIM_HOLD=flag)
        saver = subprocess.Popen([sim], cwd=folder.path, stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=shim)
        saver.stdin.write(ROUND.encode())
        saver.stdin.close()
        problems = []
        if not wait_for(lambda: os.path.exists(flag)):
            return ["the save never reached its rename"]
        temporaries = [p for p in os.listdir(folder.path) if p.startswith("FDWin.dat.save-")]
        for name in temporaries:
            with open(os.path.join(folder.path, name), "rb") as held:
                try:
                    fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
                    problems.append("the temporary %s was not locked" % name)
                except BlockingIOError:
                    pass
        if not temporaries:
            problems.append("no temporary beside the file during the save")
        starter = subprocess.Popen([sim], cwd=folder.path, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        starter.stdin.write(b"dump\nquit\n")
        starter.stdin.close()
        waited = wait_for(lambda: blocked_in_lock(starter.pid), 5)
        if all(os.path.exists(os.path.join(folder.path, n)) for n in temporaries) is False:
            problems.append("a start removed the running save's temporary")
        os.remove(flag)
        loaded = dumps(starter.stdout.read().decode().splitlines())
        starter.wait(timeout=30)
        saver.stdout.read()
        saver.wait(timeout=30)
        if not loaded or loaded[0]["stats"]["roundsPlayed"][0] != 1:
            problems.append("the start meanwhile did not load the save: %s" % loaded[:1])
        rounds, _, problem = rounds_after(sim, folder.path)
        if problem or rounds != 1:
            problems.append(problem or "the held save was lost")
        if folder.strays():
            problems.append("stray files %s" % folder.strays())
        print("    the start meanwhile %s on the file's lock"
              % ("was seen waiting" if waited else "was not seen waiting"))
        return problems
    finally:
        shutil.rmtree(os.path.dirname(flag), ignore_errors=True)
        folder.remove()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sim", required=True)
    parser.add_argument("--shim", required=True)
    options = parser.parse_args()
    sim = os.path.abspath(options.sim)
    game_dir = os.path.dirname(sim)
    cut_in_place.shim = os.path.abspath(options.shim)
    # Copies that saves in place keep go to a state folder of the trials' own, which the
    # unprivileged player of some cases may write too.
    state = tempfile.mkdtemp(prefix="pipsquare-trial-state-")
    os.chmod(state, 0o777)
    os.environ["XDG_STATE_HOME"] = state
    ok = True
    for kind in ("linked", "read-only folder"):
        for mode in ("kill", "eio"):
            ok &= case("in place, %s, %s" % (kind, mode),
                       lambda: cut_in_place(sim, game_dir, kind, mode))
    ok &= case("I/O errors on the temporary", lambda: io_errors_keep_the_old_file(sim, game_dir))
    ok &= case("full device", lambda: full_device(sim, game_dir))
    ok &= case("temporary never unowned", lambda: temporary_is_never_unowned(sim, game_dir))
    shutil.rmtree(state, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
