// Playing a replay: the start state, the inputs delivered in order, the program's questions
// answered from the lines that follow, and every disagreement refused with its line.
#include "app/ReplayPlayer.h"

#include <algorithm>
#include <charconv>

#include "app/MainFrame.h"
#include "dialogs/CRankingPasswordDialog.h"
#include "resources/RankingTemplate.h"
#include "view/ReplayState.h"

namespace {

// Modal boxes open inside each other; the program never nests more than a few.
constexpr int kMaxModalDepth = 16;

std::string Name(ReplayVerb verb) {
    return std::string(ReplayVerbName(verb));
}

// Calendar seconds of a universal date and time (proleptic Gregorian calendar).
std::int64_t SecondsOf(const UtcDate& d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at its end. 1 January 1970 gives y = 1969.
    const std::int64_t y = d.year - (d.month <= 2 ? 1 : 0);
    // Division truncates towards zero, so a negative year is first moved down by 399 to land in
    // the right 400-year era.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Months from March: March is 0, January 10, February 11.
    const std::int64_t mp = (d.month + 9) % 12;
    // Day of that year from 0. For 1 January, mp = 10 gives (1530 + 2) / 5 = 306.
    const std::int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 moves day 0 to 1 January 1970: there era = 4 and doe =
    // 135080, so 584388 + 135080 - 719468 = 0.
    const std::int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + d.hour * 3600 + d.minute * 60 + d.second;
}

// Any word other than these three counts as OK; MessageBox then checks that the result fits the
// box's buttons.
int AnswerResult(const std::string& word) {
    if (word == "yes") return IDYES;
    if (word == "no") return IDNO;
    if (word == "cancel") return IDCANCEL;
    return IDOK;
}

}  // namespace

ReplayPlayer::ReplayPlayer(std::filesystem::path rankingSettings)
    : rankingSettings_(std::move(rankingSettings)) {}

ReplayPlayer::~ReplayPlayer() = default;

// Sorts a copy, so armed_ itself keeps the order in which the timers were set.
std::vector<int> ReplayPlayer::ArmedTimers() const {
    std::vector<int> ids = armed_;
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool ReplayPlayer::Armed(int id) const {
    return std::find(armed_.begin(), armed_.end(), id) != armed_.end();
}

// The first failure is the one reported. Once failed_ is set, Pump delivers no more lines and
// Expect gives no more answers, so the calls still on the stack unwind with default results.
void ReplayPlayer::Fail(int line, std::string error) {
    if (failed_) return;
    failed_ = true;
    outcome_.errorLine = line;
    outcome_.error = std::move(error);
}

// The stages are reading the text, building the program, setting its start state, then delivering
// inputs until the end. A text the reader refuses leaves app_ null, which HasProgram reports.
ReplayOutcome ReplayPlayer::Play(std::string_view text, ReplayObserver* observer) {
    outcome_ = {};
    app_.reset();
    failed_ = closed_ = false;
    lines_.clear();
    next_ = 0;
    depth_ = 0;
    armed_.clear();
    observer_ = observer;

    ReplayReadResult read = ReadReplay(text);
    if (!read.ok) {
        Fail(read.errorLine, read.error);
        return outcome_;
    }
    // The vector must not change from here until play ends: Pump and Expect hand out pointers into
    // it that are held across nested calls.
    lines_ = std::move(read.lines);
    // A fresh program without a data file; until the start state is read the deck it deals
    // at construction gets no seconds from the replay.
    app_ = std::make_unique<CFdWinApp>(static_cast<Host&>(*this), std::filesystem::path());
    // InitInstance would also run the start-up and OnCreate; StartState calls OnCreate itself,
    // once the platform is known.
    app_->CreateView();
    if (StartState()) {
        Pump(ReplayVerb::End, nullptr);
        // CloseMainWindow only sets closed_, so the view's OnDestroy is run here, after the
        // command that closed it has returned. Expect gives nothing once closed_ is set, so
        // questions asked in OnDestroy get the fallback answers.
        if (closed_) {
            View().OnDestroy();
            if (next_ < lines_.size()) Fail(lines_[next_], "the window was closed before this");
        }
    }
    outcome_.ok = !failed_;
    return outcome_;
}

bool ReplayPlayer::StartState() {
    CFdWinView& view = View();
    view.rankingSettingsFile = rankingSettings_;
    // The start lines come first (the reader sees to that), platform and window among them.
    std::size_t first = 0;
    while (first < lines_.size() &&
           (lines_[first].verb == ReplayVerb::Platform ||
            lines_[first].verb == ReplayVerb::Window || lines_[first].verb == ReplayVerb::Set ||
            lines_[first].verb == ReplayVerb::Timers)) {
        ++first;
    }
    // A pass of its own, because OnCreate may ask the host about the platform and screen wherever
    // that line stands among the start lines.
    for (std::size_t i = 0; i < first; ++i) {
        const ReplayLine& line = lines_[i];
        if (line.verb == ReplayVerb::Platform) {
            ntFamily_ = line.numbers[0] != 0;
            screenHeight_ = static_cast<int>(line.numbers[1]);
        }
    }
    // The view was constructed before the platform line was read, so its flag has to be set again.
    view.isNtFamily = ntFamily_;
    if (view.OnCreate() != 0) return false;
    const auto applyState = [&] {
        for (std::size_t i = 0; i < first && !failed_; ++i) {
            const ReplayLine& line = lines_[i];
            if (line.verb != ReplayVerb::Set) continue;
            const std::string error = ApplyReplayState(view, line.words);
            if (!error.empty()) Fail(line, "set " + line.words[0] + ": " + error);
        }
    };
    // The title screen as the state has it (its buttons), then the state once more: the
    // title deals its cards from a deck that the state fixes as it was.
    applyState();
    if (!failed_) view.DrawTitleScreen();
    applyState();
    // Window size and timers come last, when the state that OnSize works on is complete. The
    // period of 0 has no effect, since SetTimer here only notes the id.
    for (std::size_t i = 0; i < first && !failed_; ++i) {
        const ReplayLine& line = lines_[i];
        if (line.verb == ReplayVerb::Window) {
            Resize(line);
        } else if (line.verb == ReplayVerb::Timers) {
            for (const std::int64_t id : line.numbers) SetTimer(static_cast<int>(id), 0);
        }
    }
    // Moved only now: while next_ points at a start line, Expect answers nothing and reports no
    // failure, so OnCreate and the title screen use up no recorded answers.
    next_ = first;
    return !failed_;
}

// Pump is re-entered through the program: a command line reaches OnCommand, which may call
// DoModal, which takes the dialog line and pumps the following lines up to the closed line. All
// levels share next_, so the outer loop goes on where the inner one stopped.
const ReplayLine* ReplayPlayer::Pump(ReplayVerb closing, CDialog* dialog) {
    while (!failed_ && !closed_ && next_ < lines_.size()) {
        // Advanced before delivery, so that questions the program asks while handling this line
        // are answered from the lines after it.
        const ReplayLine& line = lines_[next_++];
        if (line.verb == closing) return &line;
        Deliver(line, dialog);
        if (dialog != nullptr && dialog->IsEnded() && !failed_) {
            // A dialog that ended is closed at once; nothing more happens in it.
            if (next_ == lines_.size()) return nullptr;
            if (lines_[next_].verb == ReplayVerb::Closed) return &lines_[next_++];
            Fail(lines_[next_],
                 "the dialog has ended; " + Name(lines_[next_].verb) + " cannot happen in it");
        }
    }
    // Null means a failure, a closed window or no more lines; callers then keep their default
    // result.
    return nullptr;
}

// Clicks, timers, sizes and commands go to the program even while a dialog is open; only acts and
// passwords need one. The numbers are read without a length check, so the reader must have
// supplied them.
void ReplayPlayer::Deliver(const ReplayLine& line, CDialog* dialog) {
    const auto n = [&line](std::size_t i) { return static_cast<int>(line.numbers[i]); };
    switch (line.verb) {
        case ReplayVerb::Click:
            View().OnLButtonDown(n(0), n(1));
            return;
        case ReplayVerb::Timer:
            // A tick leaves the timer armed; only KillTimer takes it off the list.
            if (!Armed(n(0)))
                return Fail(line, "timer " + std::to_string(n(0)) + " is not running");
            View().OnTimer(n(0));
            return;
        case ReplayVerb::Size:
            return Resize(line);
        case ReplayVerb::Command:
            if (!app_->IsCommandEnabled(n(0))) {
                return Fail(line, "command " + std::to_string(n(0)) + " is not enabled here");
            }
            app_->OnCommand(n(0));
            return;
        case ReplayVerb::Act:
            if (dialog == nullptr) return Fail(line, "an act where no dialog is open");
            return Act(line, *dialog);
        case ReplayVerb::Password:
            if (rankingDialog_ == nullptr || rankingDialog_ != dialog) {
                return Fail(line, "a password where the ranking password dialog is not open");
            }
            // Cleared before comparing, so each opening of the dialog takes one password line at
            // most.
            rankingDialog_ = nullptr;
            if (outcome_.ranking.password != line.words[0]) {
                return Fail(line, "the game shows the password " + outcome_.ranking.password +
                                      ", the replay says " + line.words[0]);
            }
            return;
        // Answers such as seconds or a date are taken by Expect while the program asks; one that
        // arrives here was not asked for.
        default:
            return Fail(line, Name(line.verb) + " where the program did not ask for it");
    }
}

void ReplayPlayer::Act(const ReplayLine& line, CDialog& dialog) {
    const std::string& act = line.words[0];
    const auto n = [&line](std::size_t i) { return static_cast<int>(line.numbers[i]); };
    if (act == "click") {
        dialog.ClickControl(n(0));
    } else if (act == "select") {
        dialog.SelectItem(n(0), n(1));
    } else if (act == "type") {
        dialog.TypeText(n(0), line.words.size() > 2 ? line.words[2] : std::string());
    } else if (act == "scroll") {
        dialog.Scroll(n(0), n(1), n(2));
    } else if (act == "enter") {
        dialog.PressEnter();
    } else {
        dialog.PressEscape();
    }
}

const ReplayLine* ReplayPlayer::Expect(ReplayVerb verb, const std::string& what) {
    if (app_ == nullptr || lines_.empty() || failed_ || closed_ || next_ >= lines_.size()) {
        return nullptr;
    }
    // Before the start state is read (the first deal at construction) nothing is asked.
    const ReplayLine& line = lines_[next_];
    if (line.verb == ReplayVerb::Platform || line.verb == ReplayVerb::Window ||
        line.verb == ReplayVerb::Set || line.verb == ReplayVerb::Timers) {
        return nullptr;
    }
    // The line is not consumed when the verb differs, and the mismatch ends the replay.
    if (line.verb != verb) {
        Fail(line, "the program asks for " + what + " here, not " + Name(line.verb));
        return nullptr;
    }
    ++next_;
    return &line;
}

// Callers lower depth_ again only after true. Depths 0 to 15 are let in, so a seventeenth nested
// box is refused, at the line last taken.
bool ReplayPlayer::Enter() {
    if (depth_ >= kMaxModalDepth) {
        Fail(next_ > 0 ? lines_[next_ - 1].line : 0,
             "boxes nested deeper than " + std::to_string(kMaxModalDepth));
        return false;
    }
    ++depth_;
    return true;
}

void ReplayPlayer::Resize(const ReplayLine& line) {
    const int width = static_cast<int>(line.numbers[0]);
    const int height = static_cast<int>(line.numbers[1]);
    if (width > MainFrame::kMaxClientWidth || height > MainFrame::kMaxClientHeight) {
        return Fail(line, "a window larger than the largest");
    }
    // The surface gets its new size first, because the view may draw to it from OnSize.
    window_.Create(width, height);
    View().OnSize(width, height);
}

// --- Host ---

void ReplayPlayer::SetTimer(int id, int /*periodMs*/) {
    // Removing the id first keeps it in the list once when a running timer is set again. Ticks
    // come from the replay's timer lines, so the period is not used.
    std::erase(armed_, id);
    armed_.push_back(id);
}

void ReplayPlayer::KillTimer(int id) {
    std::erase(armed_, id);
}

// Without a line to answer from, the last known value is repeated, 0 at first.
std::int64_t ReplayPlayer::CalendarSeconds() {
    if (const ReplayLine* line = Expect(ReplayVerb::Seconds, "the calendar seconds")) {
        lastSeconds_ = line->numbers[0];
    }
    return lastSeconds_;
}

UtcDate ReplayPlayer::SystemTimeUtc() {
    if (const ReplayLine* line = Expect(ReplayVerb::Date, "the date")) {
        const auto n = [line](std::size_t i) { return static_cast<int>(line->numbers[i]); };
        lastDate_ = UtcDate{n(0), n(1), n(2), n(3), n(4), n(5)};
        // The clock the program reads after the replay's end stands where it last showed.
        lastSeconds_ = std::max(lastSeconds_, SecondsOf(lastDate_));
    }
    return lastDate_;
}

int ReplayPlayer::MessageBox(const std::string& text, const std::string& caption, int style) {
    const bool yesNo = (style & MB_TYPEMASK) == MB_YESNO;
    int result = yesNo ? IDNO : IDOK;  // as a box nobody answered
    if (const ReplayLine* open = Expect(ReplayVerb::MsgBox, "a message box")) {
        if (open->numbers[0] != style) {
            Fail(*open, "the program's message box has style " + std::to_string(style));
        } else if (Enter()) {
            // Lines before the answer are still delivered, so timers can run behind the box; acts
            // are refused, as no dialog is passed.
            const ReplayLine* answer = Pump(ReplayVerb::Answer, nullptr);
            --depth_;
            if (answer != nullptr) {
                const int given = AnswerResult(answer->words[0]);
                // A yes/no box takes only yes or no, any other box only OK; "cancel" fits neither.
                const bool fits = yesNo ? given == IDYES || given == IDNO : given == IDOK;
                if (fits) {
                    result = given;
                } else {
                    Fail(*answer, "\"" + answer->words[0] + "\" is not a button of this box");
                }
            }
        }
    }
    if (observer_ != nullptr) observer_->MessageBoxAnswered(text, caption, result);
    return result;
}

int ReplayPlayer::DoModal(CDialog& dialog) {
    const ReplayLine* open =
        Expect(ReplayVerb::Dialog, "dialog " + std::to_string(dialog.TemplateId()));
    if (open != nullptr && open->numbers[0] != dialog.TemplateId()) {
        Fail(*open, "the program opens dialog " + std::to_string(dialog.TemplateId()));
    }
    // Done even when the replay has no line for the dialog, since the caller reads its fields and
    // result afterwards.
    dialog.Initialise();
    // Must follow Initialise, as the password is read from the dialog's control. The date is the
    // last one given to the program.
    if (const auto* ranking = dynamic_cast<const CRankingPasswordDialog*>(&dialog)) {
        outcome_.ranking = ReplayRanking{true,
                                         dialog.GetDlgItemText(kRankingPassword),
                                         ranking->playerInitials,
                                         ranking->challengeGame,
                                         ranking->tableIndex,
                                         ranking->finalScore,
                                         lastDate_};
        rankingDialog_ = &dialog;
    }
    if (observer_ != nullptr) observer_->DialogOpened(dialog);
    if (open != nullptr && !failed_ && Enter()) {
        const ReplayLine* closed = Pump(ReplayVerb::Closed, &dialog);
        --depth_;
        // A closed line can also come while the dialog is still open; it is accepted only if an
        // act ended the dialog, and with the same result.
        if (closed != nullptr && !dialog.IsEnded()) {
            Fail(*closed, "the dialog is closed here, but nothing in it ended it");
        } else if (closed != nullptr && closed->numbers[0] != dialog.Result()) {
            Fail(*closed, "the dialog ended with " + std::to_string(dialog.Result()));
        }
    }
    if (!dialog.IsEnded()) {
        // The replay stops with the dialog open: its last one (the ranking password) is
        // closed as its OK closes it, any other as Escape would.
        if (rankingDialog_ == &dialog || dialog.TemplateId() == kRankingTemplateId) {
            // The template id also covers a dialog whose password line was already compared, when
            // rankingDialog_ is null again.
            dialog.PressEnter();
        } else {
            dialog.PressEscape();
        }
        // Forces an end if the key did not bring one, so the caller gets a result.
        if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
    }
    // The dialog belongs to the caller and may be gone after the return, so no pointer to it is
    // kept.
    if (rankingDialog_ == &dialog) rankingDialog_ = nullptr;
    if (observer_ != nullptr) observer_->DialogClosed(dialog);
    return dialog.Result();
}

// On false, `chosen` is left untouched.
bool ReplayPlayer::ChooseColour(Rgb /*preset*/, Rgb& chosen) {
    const ReplayLine* open = Expect(ReplayVerb::Colour, "the colour chooser");
    if (open == nullptr || !Enter()) return false;
    const ReplayLine* close = Pump(ReplayVerb::Chosen, nullptr);
    --depth_;
    if (close == nullptr || close->words[0] == "none") return false;
    const std::string& word = close->words[0];
    unsigned value = 0;
    const char* first = word.data() + 1;
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(first, last, value, 16);
    // Requires '#' and exactly six hex digits, all of them used: "#FF8000" gives 0xFF8000, or
    // 16744448, with red in the highest byte.
    if (word.size() != 7 || word[0] != '#' || error != std::errc() || end != last) {
        Fail(*close, "\"" + word + "\" is not a colour #RRGGBB");
        return false;
    }
    chosen = value;
    return true;
}
