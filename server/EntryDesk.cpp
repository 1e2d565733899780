// Taking one submission from the form to the store.
#include "server/EntryDesk.h"

namespace {

// Refusals that say the password itself is wrong: what guessing produces. A password of the
// wrong shape or too old is not a guess at one.
bool WrongPassword(Refusal refusal) {
    return refusal == Refusal::Decode || refusal == Refusal::Ceiling;
}

}  // namespace

EntryDesk::EntryDesk(RankingSettings settings, EntryStore& store, EntryLimitSettings limits,
                     WallClock clock, SteadyClock steady)
    : settings_(std::move(settings)),
      store_(store),
      limits_(limits),
      clock_(std::move(clock)),
      steady_(std::move(steady)) {}

SubmitOutcome EntryDesk::Submit(const EntryForm& form, const std::string& address,
                                const std::string& replay) {
    SubmitOutcome outcome;
    CheckedEntry& checked = outcome.checked;
    const auto heard = steady_();
    const EntryLimits::Admission admission = limits_.Admit(address, heard);
    if (!admission.admitted) {
        outcome.retryAfterSeconds = admission.retryAfterSeconds;
        checked.refusal = Refusal::TooMany;
        checked.reason =
            std::string(admission.afterRefusals ? "Too many wrong passwords" : "Too many entries") +
            " from this address: try again in " + std::to_string(admission.retryAfterSeconds) +
            " seconds.";
        return outcome;
    }

    const auto now = clock_();
    const Day today = DayOf(now);
    checked = CheckEntry(settings_, form, today);
    if (!checked.Accepted()) {
        if (WrongPassword(checked.refusal)) limits_.Refused(address, heard);
        return outcome;
    }
    limits_.Accepted(address, heard);

    NewEntry& entry = checked.entry;
    entry.enteredAt =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    entry.address = address;
    if (store_.Barred(entry.initials, EntryLimits::ClientKey(address), entry.enteredAt)) {
        checked.refusal = Refusal::Barred;
        checked.reason = BarredReason();
        return outcome;
    }
    if (!replay.empty() && checkReplay) {
        checkReplay(form, replay, checked, outcome.retryAfterSeconds);
        if (!checked.Accepted()) return outcome;
    }
    // The places are read in the transaction that stores the entry: exact as of its commit,
    // and no more trips to the database.
    std::vector<DayRange> ranges;
    std::vector<std::size_t> periods;
    for (Period period : kPeriods) {
        const DayRange range = RangeOf(period, today);
        if (!range.Holds(entry.day)) continue;
        ranges.push_back(range);
        periods.push_back(static_cast<std::size_t>(period));
    }
    const EntryStore::Placed placed = store_.AddPlaced(entry, ranges);
    if (placed.outcome == AddOutcome::Duplicate) {
        checked.refusal = Refusal::Duplicate;
        checked.reason = DuplicateReason();
        return outcome;
    }
    if (added) added(entry.board);
    for (std::size_t i = 0; i < periods.size(); ++i) {
        outcome.places[periods[i]] = placed.standings.at(i).place;
        outcome.positions[periods[i]] = placed.standings.at(i).position;
    }
    return outcome;
}
