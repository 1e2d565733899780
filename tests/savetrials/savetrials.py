#!/usr/bin/python3
"""Crash-during-save trials and the data file on awkward file systems.

Kill trials: the driver saves over and over (the Options dialog closed with new values, a
save each time) and is killed with SIGKILL at a random moment. FDWin.dat must then load and
hold the last completed save or the one in flight, and the next start must leave no stray
file in the folder. The same again where saves go in place (the file has a second name),
which the next start completes from the copy such a save keeps.

File-system cases: a read-only file, a read-only folder, a full disk (a small tmpfs), the
file as a directory, a pipe, a link to /dev/zero, to a file, dangling and looping.

    tests/savetrials/savetrials.py [--trials N] [--seed S] [--sim PATH]
"""
import argparse
import json
import os
import random
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = ["pictures", "sound", "ranking.ini"]
SAVES = 40  # saves in one trial's script
MISSING = "Unable to open FDWin.dat."
BAD = '"Bad data file"'


def options_dialog(k):
    """Options closed with a set of values of its own for every k (the save at that close
    writes the values of the close before)."""
    actions = ["scroll 1000 thumbposition %d" % (1 + k % 8),
               "scroll 1002 thumbposition %d" % (k % 3),
               "click %d" % (1021 + k % 5),
               "click 1011", "scroll 1012 thumbposition %d" % (10 + k * 7 % 190),
               "click 1"]
    return "on dialog 130 %s\nmenu 32772\ndump\n" % "; ".join(actions)


class Folder:
    """A fresh game folder: the default data file and links to the assets."""

    def __init__(self, game_dir, data=True, path=None):
        self.path = path or tempfile.mkdtemp(prefix="pipsquare-trial-")
        os.chmod(self.path, 0o755)
        self.data = os.path.join(self.path, "FDWin.dat")
        if data:
            shutil.copyfile(os.path.join(game_dir, "FDWin.dat"), self.data)
        for asset in ASSETS:
            os.symlink(os.path.join(game_dir, asset), os.path.join(self.path, asset))

    def strays(self):
        return sorted(set(os.listdir(self.path)) - set(ASSETS) - {"FDWin.dat"})

    def remove(self):
        for root, dirs, _ in os.walk(self.path):
            for d in dirs:
                os.chmod(os.path.join(root, d), 0o755)
        os.chmod(self.path, 0o755)
        shutil.rmtree(self.path, ignore_errors=True)


def run(sim, folder, script, timeout=30, user=None):
    """Runs the driver to its end; answers (exit status or 'hang', output lines)."""
    command = [sim]
    if user is not None:
        command = ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups"] + command
    try:
        done = subprocess.run(command, cwd=folder, input=script.encode(), capture_output=True,
                              timeout=timeout)
    except subprocess.TimeoutExpired:
        return "hang", []
    lines = done.stdout.decode("utf-8", "replace").splitlines()
    if b"runtime error:" in done.stderr or b"Sanitizer" in done.stderr:
        return "sanitizer report", lines
    return done.returncode, lines


def dumps(lines):
    return [json.loads(line) for line in lines if line.startswith("{")]


SECOND_NAME = "second.dat"  # a hard link that makes every save go in place


def kill_trial(sim, game_dir, rng, in_place=False):
    """One trial: answers (outcome, stray file before the next start, problems)."""
    folder = Folder(game_dir)
    if in_place:
        os.link(folder.data, os.path.join(folder.path, SECOND_NAME))
    problems = []
    try:
        script = "dump\n" + "".join(options_dialog(k) for k in range(1, SAVES + 1)) + "quit\n"
        process = subprocess.Popen([sim], cwd=folder.path, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        output = []
        reader = threading.Thread(target=lambda: output.append(process.stdout.read()))
        reader.start()
        process.stdin.write(script.encode())
        process.stdin.close()
        time.sleep(rng.uniform(0, kill_trial.span))
        process.send_signal(signal.SIGKILL)
        process.wait()
        reader.join()
        states = [d["options"] for d in dumps(output[0].decode("utf-8", "replace").splitlines())]
        stray = bool(set(folder.strays()) - {SECOND_NAME})

        # Dump j follows the close whose save wrote the options of dump j - 1: with D dumps
        # read, the save before the last one shown is the last completed one, and the next
        # may have been in flight.
        done = len(states)
        allowed = {"completed": states[max(done - 2, 0)] if states else None,
                   "in flight": states[done - 1] if states else None}
        status, lines = run(sim, folder.path, "dump\nquit\n")
        reloaded = dumps(lines)
        if status != 0 or not reloaded or any(BAD in line for line in lines):
            problems.append("the file did not load after the kill: %s %s" % (status, lines[:2]))
            outcome = "unreadable"
        elif not states:
            outcome = "before the first save"
        elif reloaded[0]["options"] == allowed["in flight"]:
            outcome = "in flight" if done - 1 > 0 else "before the first save"
        elif reloaded[0]["options"] == allowed["completed"]:
            outcome = "completed"
        else:
            problems.append("the file holds neither the last completed save nor the next one")
            outcome = "other"
        if set(folder.strays()) - {SECOND_NAME}:
            problems.append("stray files after the next start: %s" % folder.strays())
        if in_place and open(folder.data, "rb").read() != open(
                os.path.join(folder.path, SECOND_NAME), "rb").read():
            problems.append("the file's second name lost it")
        return outcome, stray, problems
    finally:
        folder.remove()


kill_trial.span = 0.5


def case(name, check):
    try:
        problems = check()
    except Exception as error:  # a case that cannot run is a failure of its own
        problems = ["%s: %s" % (type(error).__name__, error)]
    print("%-34s %s" % (name, "ok" if not problems else "FAILED"))
    for problem in problems:
        print("    " + problem)
    return not problems


# A session that saves: Options closed with new values (the close saves the old ones), then
# the program closed, which saves the new ones: a time difficulty of 7 where it was 4.
CHANGE = options_dialog(6) + "quit\n"
OLD_DIFFICULTY, NEW_DIFFICULTY = 4, 7


def started(status, lines):
    problems = []
    if status != 0:
        problems.append("exit status %s" % status)
    if not dumps(lines):
        problems.append("the program did not start: %s" % lines[:2])
    return problems


def refused(status, lines, text):
    problems = []
    if status != 0:
        problems.append("exit status %s (want 0)" % status)
    if not any(text in line for line in lines):
        problems.append("no message %s: %s" % (text, lines[:2]))
    if dumps(lines):
        problems.append("the program started")
    return problems


def file_system_cases(sim, game_dir):
    ok = True
    original = open(os.path.join(game_dir, "FDWin.dat"), "rb").read()
    as_root = os.geteuid() == 0

    def read_only_file():
        folder = Folder(game_dir)
        try:
            os.chmod(folder.data, 0o444)
            problems = started(*run(sim, folder.path, CHANGE))
            if open(folder.data, "rb").read() != original:
                problems.append("the read-only file was written")
            if folder.strays():
                problems.append("stray files %s" % folder.strays())
            return problems
        finally:
            folder.remove()

    def read_only_folder():
        folder = Folder(game_dir)
        try:
            user = None
            if as_root:
                user = 65534  # nobody
                os.chown(folder.data, 65534, 65534)
            os.chmod(folder.path, 0o555)
            status, lines = run(sim, folder.path, CHANGE, user=user)
            problems = started(status, lines)
            status, lines = run(sim, folder.path, "dump\nquit\n", user=user)
            reloaded = dumps(lines)
            if not reloaded or reloaded[0]["options"]["timeDifficulty"] != NEW_DIFFICULTY:
                problems.append("the save was not written in place: %s"
                                % (reloaded[0]["options"] if reloaded else lines[:2]))
            if folder.strays():
                problems.append("stray files %s" % folder.strays())
            return problems
        finally:
            folder.remove()

    def full_disk():
        mount = tempfile.mkdtemp(prefix="pipsquare-full-")
        if not as_root or subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs",
                                          mount], capture_output=True).returncode != 0:
            os.rmdir(mount)
            print("    skipped: a small tmpfs cannot be mounted here (needs root)")
            return []
        try:
            Folder(game_dir, path=mount)
            filler = os.open(os.path.join(mount, "filler"), os.O_WRONLY | os.O_CREAT, 0o644)
            try:
                while os.write(filler, b"\0" * 512) > 0:
                    pass
            except OSError:
                pass
            os.close(filler)
            problems = started(*run(sim, mount, CHANGE))
            os.remove(os.path.join(mount, "filler"))
            status, lines = run(sim, mount, "dump\nquit\n")
            reloaded = dumps(lines)
            if status != 0 or not reloaded:
                problems.append("the file did not load after a save on a full disk: %s"
                                % lines[:2])
            elif reloaded[0]["options"]["timeDifficulty"] not in (OLD_DIFFICULTY, NEW_DIFFICULTY):
                problems.append("the file holds neither the old nor the new options")
            strays = sorted(set(os.listdir(mount)) - set(ASSETS) - {"FDWin.dat"})
            if strays:
                problems.append("stray files %s" % strays)
            return problems
        finally:
            subprocess.run(["umount", mount])
            os.rmdir(mount)

    def not_a_file(make, text, untouched):
        def check():
            folder = Folder(game_dir, data=False)
            try:
                make(folder.data)
                status, lines = run(sim, folder.path, "dump\nquit\n", timeout=10)
                if status == "hang":
                    return ["no answer within 10 s"]
                problems = refused(status, lines, text)
                if not untouched(folder.data):
                    problems.append("FDWin.dat was changed")
                if folder.strays():
                    problems.append("stray files %s" % folder.strays())
                return problems
            finally:
                folder.remove()
        return check

    def through_link():
        folder = Folder(game_dir)
        try:
            os.rename(folder.data, os.path.join(folder.path, "real.dat"))
            os.symlink("real.dat", folder.data)
            problems = started(*run(sim, folder.path, CHANGE))
            if not os.path.islink(folder.data):
                problems.append("the link was replaced")
            status, lines = run(sim, folder.path, "dump\nquit\n")
            reloaded = dumps(lines)
            if not reloaded or reloaded[0]["options"]["timeDifficulty"] != NEW_DIFFICULTY:
                problems.append("the file the link names was not saved")
            if sorted(set(folder.strays()) - {"real.dat"}):
                problems.append("stray files %s" % folder.strays())
            return problems
        finally:
            folder.remove()

    ok &= case("read-only file", read_only_file)
    ok &= case("read-only folder", read_only_folder)
    ok &= case("full disk", full_disk)
    ok &= case("file as a directory", not_a_file(os.mkdir, MISSING, os.path.isdir))
    ok &= case("named pipe", not_a_file(os.mkfifo, BAD,
                                        lambda p: stat.S_ISFIFO(os.lstat(p).st_mode)))
    ok &= case("link to /dev/zero", not_a_file(lambda p: os.symlink("/dev/zero", p), BAD,
                                               os.path.islink))
    ok &= case("dangling link", not_a_file(lambda p: os.symlink("nowhere.dat", p), MISSING,
                                           lambda p: os.path.islink(p) and not
                                           os.path.exists(p)))
    ok &= case("looping link", not_a_file(lambda p: os.symlink("FDWin.dat", p), MISSING,
                                          os.path.islink))
    ok &= case("link to a file", through_link)
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--trials", type=int, default=60)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--sim", default=os.path.join(ROOT, "build", "game", "pipsquare-sim"))
    options = parser.parse_args()
    sim = os.path.abspath(options.sim)
    game_dir = os.path.dirname(sim)
    rng = random.Random(options.seed)
    # Copies that saves in place keep go to a state folder of the trials' own, which the
    # unprivileged player of some cases may write too.
    state = tempfile.mkdtemp(prefix="pipsquare-trial-state-")
    os.chmod(state, 0o777)
    os.environ["XDG_STATE_HOME"] = state

    # The kills land anywhere in the time one uninterrupted run of the script takes.
    folder = Folder(game_dir)
    begin = time.time()
    run(sim, folder.path, "".join(options_dialog(k) for k in range(1, SAVES + 1)) + "quit\n")
    kill_trial.span = time.time() - begin
    folder.remove()

    failures = 0
    for in_place, kind, left in ((False, "atomic", "a temporary file"),
                                 (True, "in place", "a copy or a temporary file")):
        outcomes, strays, failed = {}, 0, 0
        for trial in range(options.trials):
            outcome, stray, problems = kill_trial(sim, game_dir, rng, in_place)
            outcomes[outcome] = outcomes.get(outcome, 0) + 1
            strays += stray
            if problems:
                failed += 1
                if failed <= 5:
                    print("%s trial %d: %s" % (kind, trial, "; ".join(problems)))
        print("kill trials, %s: %d, outcomes: %s; %s left by %d kills; %d failed"
              % (kind, options.trials, ", ".join("%s %d" % kv for kv in sorted(outcomes.items())),
                 left, strays, failed))
        failures += failed
    ok = file_system_cases(sim, game_dir) and failures == 0
    copies = os.listdir(os.path.join(state, "pipsquare")) if os.path.isdir(
        os.path.join(state, "pipsquare")) else []
    if copies:
        print("copies left in the state folder: %s" % copies)
        ok = False
    shutil.rmtree(state, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
