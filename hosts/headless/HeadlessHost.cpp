// The virtual clock, the scripted answers to modal boxes and dialogs, and the record of
// sounds of the headless host.
#include "hosts/headless/HeadlessHost.h"

#include <algorithm>
#include <sstream>

#include "hosts/headless/Json.h"
#include "platform/Dialog.h"
#include "replay/ReplayFiles.h"

// Runs a clock that moves only in Advance, which fires the timers kept in timers_ through
// timerSink_. Message boxes, dialogs and colour choosers take an answer from their queue, fall
// back to a default when there is none, and report the exchange to out_, which must outlive the
// host. A scripted wait calls Advance from inside a modal call, so timer handlers can run there
// and open further boxes, even within an outer Advance. State is therefore brought up to date
// before any call that can lead back here.
HeadlessHost::HeadlessHost(const HeadlessOptions& options, std::ostream& out)
    : options_(options), out_(out) {
    window_.Create(options.width, options.height);
}

// --- Virtual time ---

void HeadlessHost::SetTimer(int id, int periodMs) {
    // Arming an id again replaces its timer and restarts the period: at time 1000 with a period of
    // 50 it is next due at 1050.
    timers_[id] = Timer{periodMs, now_ + periodMs, armCount_++};
}

void HeadlessHost::KillTimer(int id) {
    timers_.erase(id);
}

// A negative ms counts as 0, which still fires timers already due. With a 100 ms timer due at 100,
// Advance(250) from 0 fires it at 100 and 200 and ends at 250, leaving it due at 300.
void HeadlessHost::Advance(std::int64_t ms) {
    const std::int64_t target = now_ + std::max<std::int64_t>(ms, 0);
    for (;;) {
        // The next due timer at or before the target; ties go in arming order.
        auto next = timers_.end();
        // The search starts afresh each round, because the last handler may have added or erased
        // timers.
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due > target) continue;
            if (next == timers_.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.order < next->second.order)) {
                next = it;
            }
        }
        if (next == timers_.end()) break;
        // Copied now, since the handler may kill this timer and leave the iterator dangling.
        const int id = next->first;
        // The handler sees the due time as the current time; the clock never steps back for a due
        // time already past.
        now_ = std::max(now_, next->second.due);
        // Re-arm from the due time before the handler runs, so that the handler's own
        // KillTimer or SetTimer has the last word.
        next->second.due += std::max(next->second.periodMs, 1);
        // A new order puts this timer behind others due at the same time. The step above is at
        // least 1 ms, so a period of 0 can't hold the loop at one moment forever.
        next->second.order = armCount_++;
        if (timerSink_) timerSink_(id);
    }
    // A nested wait (a responder inside a handler) may already have gone further.
    now_ = std::max(now_, target);
}

std::vector<int> HeadlessHost::ArmedTimers() const {
    std::vector<int> ids;
    for (const auto& [id, timer] : timers_) ids.push_back(id);
    return ids;  // std::map keeps them ascending
}

std::int64_t HeadlessHost::CalendarSeconds() {
    // Whole seconds only: 1999 ms adds 1.
    return options_.epoch + now_ / 1000;
}

UtcDate HeadlessHost::SystemTimeUtc() {
    const std::int64_t seconds = CalendarSeconds();
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Division truncates towards zero, so times before the epoch need a borrow: -1 second becomes
    // day -1 with rest 86399, which is 23:59:59.
    if (rest < 0) rest += 86400, days -= 1;
    // Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
    const std::int64_t z = days + 719468;
    // An era is 400 years, or 146097 days, counted from a 1 March so that the leap day ends a
    // year. The adjustment rounds down for negative z.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months counted from March: doy 310 gives mp 10, then day 310 - 306 + 1 = 5 and month 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return UtcDate{static_cast<int>(year),
                   static_cast<int>(month),
                   static_cast<int>(day),
                   static_cast<int>(rest / 3600),
                   static_cast<int>(rest / 60 % 60),
                   static_cast<int>(rest % 60)};
}

// --- Modal boxes and dialogs ---

int HeadlessHost::MessageBox(const std::string& text, const std::string& caption, int style) {
    const bool yesNo = (style & MB_TYPEMASK) == MB_YESNO;
    std::string answer = yesNo ? "no" : "ok";
    bool answered = false;
    if (!boxes_.empty()) {
        // Copied and removed before the wait, so that a box opened by a timer handler meanwhile
        // takes the next responder.
        const MessageBoxResponder responder = boxes_.front();
        boxes_.pop_front();
        if (responder.waitMs > 0) Advance(responder.waitMs);  // timers go on meanwhile
        answered = true;
        // An answer that doesn't fit, such as "ok" to a yes/no box, leaves "no" but still counts
        // as answered.
        if (yesNo && (responder.answer == "yes" || responder.answer == "no")) {
            answer = responder.answer;
        }
    }
    out_ << "msgbox " << JsonString(caption) << ' ' << JsonString(text) << " -> " << answer
         << (answered ? "" : " (unanswered)") << '\n';
    if (!yesNo) return IDOK;
    return answer == "yes" ? IDYES : IDNO;
}

int HeadlessHost::DoModal(CDialog& dialog) {
    const int id = dialog.TemplateId();
    dialog.Initialise();
    out_ << "dialog " << id << " open\n";
    PrintDialogControls(out_, dialog);

    // Takes the earliest responder for this template; those for other templates stay queued.
    const auto found = std::find_if(dialogs_.begin(), dialogs_.end(),
                                    [id](const DialogResponder& r) { return r.templateId == id; });
    if (found != dialogs_.end()) {
        // Copied and erased before the actions run, as a wait among them may reach another DoModal
        // and change the queue.
        const DialogResponder responder = *found;
        dialogs_.erase(found);
        for (const std::string& action : responder.actions) {
            if (dialog.IsEnded()) break;
            RunAction(dialog, action);
        }
    }
    // Also reached when the actions ran out without ending the dialog. Escape closes it so that
    // the call can return.
    if (!dialog.IsEnded()) {
        dialog.PressEscape();
        out_ << "unanswered dialog " << id << '\n';
    }
    out_ << "dialog " << id << " closed " << (dialog.Result() == IDOK ? "ok" : "cancel") << '\n';
    PrintDialogControls(out_, dialog);
    return dialog.Result();
}

void HeadlessHost::RunAction(CDialog& dialog, const std::string& action) {
    std::istringstream in(action);
    std::string verb;
    in >> verb;
    // Handled before the control number is read, because its number is a time.
    if (verb == "wait") {
        std::int64_t ms = 0;
        in >> ms;
        Advance(ms);
        return;
    }
    int control = 0;
    if (!(in >> control)) {
        out_ << "bad dialog action " << JsonString(action) << '\n';
        return;
    }
    // A disabled control takes no input. An id the dialog doesn't have skips this check and goes
    // on to the dialog's methods.
    if (dialog.HasControl(control) && !dialog.State(control).enabled) {
        out_ << "disabled control " << control << '\n';
        return;
    }
    if (verb == "click") {
        dialog.ClickControl(control);
    } else if (verb == "select") {
        // Stays -1 when nothing follows the ID.
        int index = -1;
        in >> index;
        dialog.SelectItem(control, index);
    } else if (verb == "type") {
        std::string text;
        std::getline(in, text);
        // Removes just the separator: two spaces before "A" type " A".
        if (!text.empty() && text.front() == ' ') text.erase(0, 1);
        dialog.TypeText(control, text);
    } else if (verb == "scroll") {
        static const std::map<std::string, int> kCodes = {
            {"lineleft", SB_LINELEFT},           {"lineright", SB_LINERIGHT},
            {"pageleft", SB_PAGELEFT},           {"pageright", SB_PAGERIGHT},
            {"thumbposition", SB_THUMBPOSITION}, {"thumbtrack", SB_THUMBTRACK},
        };
        std::string code;
        // Stays 0 when the action gives no position after the code.
        int pos = 0;
        in >> code >> pos;
        const auto it = kCodes.find(code);
        if (it == kCodes.end()) {
            out_ << "bad dialog action " << JsonString(action) << '\n';
            return;
        }
        dialog.Scroll(control, it->second, pos);
    } else {
        out_ << "bad dialog action " << JsonString(action) << '\n';
    }
}

// Three passes group the lines: texts, then checks, then disabled controls. Index i means the same
// control throughout.
void PrintDialogControls(std::ostream& out, const CDialog& dialog) {
    const auto& controls = dialog.Template().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const std::string text = dialog.DisplayTextAt(i);
        if (!text.empty()) out << "  " << controls[i].id << ' ' << JsonString(text) << '\n';
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (dialog.StateAt(i).checked) out << "  " << controls[i].id << " checked\n";
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!dialog.StateAt(i).enabled) out << "  " << controls[i].id << " disabled\n";
    }
}

// Writes to chosen only when it returns true. An empty queue leaves the default responder, which
// cancels.
bool HeadlessHost::ChooseColour(Rgb preset, Rgb& chosen) {
    ColourResponder responder;
    const bool answered = !colours_.empty();
    if (answered) {
        responder = colours_.front();
        colours_.pop_front();
    }
    char presetText[8];
    std::snprintf(presetText, sizeof presetText, "#%06X", preset & 0xFFFFFFu);
    out_ << "colour " << presetText << " -> ";
    if (responder.chosen) {
        char chosenText[8];
        std::snprintf(chosenText, sizeof chosenText, "#%06X", responder.colour & 0xFFFFFFu);
        out_ << chosenText << '\n';
        chosen = responder.colour;
        return true;
    }
    out_ << "cancel" << (answered ? "" : " (unanswered)") << '\n';
    return false;
}

// --- Sound and window ---

void HeadlessHost::PlaySound(const std::string& file) {
    sounds_.push_back(file);
}

std::vector<std::string> HeadlessHost::TakeSounds() {
    std::vector<std::string> taken;
    // The swap hands over the list and leaves sounds_ empty for the next call.
    taken.swap(sounds_);
    return taken;
}

void HeadlessHost::KeepReplay(const std::string& name, const std::string& text) {
    if (const auto written = KeepReplayFile("replays", name, text)) {
        out_ << "replay " << JsonString(written->string()) << '\n';
    } else {
        out_ << "replay not written " << JsonString(name) << '\n';
    }
}

void HeadlessHost::ResizeClient(int width, int height) {
    window_.Create(width, height);
}
