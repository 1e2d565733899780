"""The driver's side of a player script: starts pipsquare-sim, sends commands and keeps the
ones that make the replay, and reads dumps and sounds back."""
import json
import subprocess
import sys


class Sim:
    def __init__(self, program, epoch):
        self.proc = subprocess.Popen([program, "--epoch", str(epoch)], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, bufsize=1)
        self.sent = []

    def send(self, line, record=True):
        if record:
            self.sent.append(line)
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def read_until(self, test):
        while True:
            line = self.proc.stdout.readline()
            if test(line):
                return line.rstrip("\n")

    def dump(self, record=False):
        self.send("dump", record)
        return json.loads(self.read_until(lambda line: line.startswith("{")))

    def sounds(self, expect=True):
        """Asks for the sounds since the last time and records them as an expectation."""
        self.send("sounds")
        line = self.read_until(lambda line: line.startswith("sounds"))
        if expect:
            self.sent.append(f"# output: {line}")


def play_game(play_round):
    """Plays ROUNDS rounds given on the command line (SIM-PROGRAM EPOCH MODE-ACTIONS ROUNDS)
    with play_round(sim), which returns the dump that ended a round; prints the commands."""
    program, epoch, select, rounds = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
    sim = Sim(program, epoch)
    sim.send(f"on dialog 131 {select}")
    sim.send("menu 32778")
    for r in range(rounds):
        state = play_round(sim)
        print(f"# round {r + 1}: reason {state['roundEndReason']} score {state['score']}",
              file=sys.stderr)
        sim.send("wait 7000")
    state = sim.dump()
    print(f"# after: phase {state['screenPhase']} score {state['score']} round "
          f"{state['roundNumber']}", file=sys.stderr)
    sim.send("quit")
    print("\n".join(sim.sent))
