// The cap on checks running at once, and a verdict turned into an entry's refusal.
#include "server/ReplayGate.h"

namespace {

// A check takes a fraction of a second: a moment later a place is free again.
constexpr int kBusyRetrySeconds = 2;

}  // namespace

ReplayGate::ReplayGate(RankingSettings settings, std::shared_ptr<const ReplayChecker> checker,
                       int concurrent)
    : settings_(std::move(settings)), checker_(std::move(checker)), concurrent_(concurrent) {}

// The tests run from the cheapest to the dearest: a missing checker, the replay's size, a free
// place, and only then the play itself. Refusals made through `unchecked` set retryAfterSeconds;
// the other paths leave it as the caller passed it.
void ReplayGate::Check(const EntryForm& form, const std::string& replay, CheckedEntry& checked,
                       int& retryAfterSeconds) {
    const auto unchecked = [&](std::string reason) {
        checked.refusal = Refusal::Unchecked;
        checked.reason = std::move(reason);
        retryAfterSeconds = kBusyRetrySeconds;
    };
    if (!checker_) {
        unchecked("This server cannot check replays: send the password without its replay.");
        return;
    }
    if (replay.size() > checker_->Limits().replayBytes) {
        checked.refusal = Refusal::TooLarge;
        checked.reason = "The replay is too large to check.";
        return;
    }
    // The place is taken first and the old count tested, so two threads cannot both get the last
    // one. With concurrent_ at 2 and two checks running, a third reads 2, gives its place back and
    // is refused.
    if (running_.fetch_add(1) >= concurrent_) {
        running_.fetch_sub(1);
        unchecked("Too many replays are being checked: try again in a moment.");
        return;
    }
    const ReplayReport report = checker_->Play(replay);  // never throws
    // Given back before the judging, so a place is held only while the replay plays. This relies
    // on Play returning normally.
    running_.fetch_sub(1);
    const ReplayVerdict verdict = JudgeReplay(settings_, report, form.password, form.initials);
    switch (verdict.kind) {
        case ReplayVerdict::Verified:
            checked.entry.verified = true;
            return;
        case ReplayVerdict::Differs:
            checked.refusal = Refusal::Unverified;
            checked.reason = "The replay does not match this password: " + verdict.reason + ".";
            return;
        case ReplayVerdict::Unplayable:
            checked.refusal = Refusal::Unverified;
            checked.reason = "The replay does not prove this password: " + verdict.reason + ".";
            return;
        case ReplayVerdict::Unavailable:
            unchecked("The replay could not be checked just now: try again in a moment.");
            return;
    }
}
