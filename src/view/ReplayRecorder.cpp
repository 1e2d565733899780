// The recorder of a game's inputs: where a recording begins and what each input and answer
// is written as, and the replay handed to the host when the ranking password shows.
#include "view/ReplayRecorder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/Dialog.h"
#include "resources/RankingTemplate.h"
#include "view/CFdWinView.h"
#include "view/ReplayState.h"

namespace {

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

const char* AnswerWord(int result) {
    switch (result) {
        case IDYES:
            return "yes";
        case IDNO:
            return "no";
        case IDCANCEL:
            return "cancel";
        // Every other result, IDOK among them, is written as "ok".
        default:
            return "ok";
    }
}

// Four groups of four hexadecimal digits: a password, not the reason why there is none.
bool LooksLikePassword(const std::string& text) {
    // Sixteen digits and three separators make 19 characters. The separators stand at positions 4,
    // 9 and 14, where i % 5 is 4, and may be any character.
    if (text.size() != 19) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i % 5 != 4 && !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

}  // namespace

std::string ReplayFileName(const UtcDate& date, const std::string& tableName, int score) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d%02d", date.year, date.month,
                  date.day, date.hour, date.minute, date.second);
    std::string slug;
    for (const char c : tableName) {
        const auto byte = static_cast<unsigned char>(c);
        // The limit of 0x80 keeps out bytes that some locales count as letters, so the name stays
        // plain ASCII.
        if (std::isalnum(byte) && byte < 0x80) {
            slug += static_cast<char>(std::tolower(byte));
        } else if (!slug.empty() && slug.back() != '-') {
            // A run of other characters becomes one dash, and none is put at the start: "5x5
            // Poker" gives "5x5-poker". The loop below drops a dash at the end.
            slug += '-';
        }
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    // A name without a single ASCII letter or digit would leave nothing between the dashes.
    if (slug.empty()) slug = "game";
    return std::string(stamp) + '-' + slug + '-' + std::to_string(score) +
           std::string(kReplayExtension);
}

// Called by each entry point before it writes its own line, so that the starting state comes
// first. Every input on the title screen begins the recording anew; inputs on other screens, or
// while a dialog is open (depth_ above 0), only add to the one under way.
void ReplayRecorder::Input() {
    if (depth_ > 0 || view_.screenPhase != Title) return;
    // The title screen: whatever follows starts from here.
    text_ = ReplayHeaderLine();
    text_ += ReplayLineText(ReplayVerb::Platform, {view_.isNtFamily ? "1" : "0",
                                                   Number(inner_.FullScreenClientHeight())});
    text_ += ReplayLineText(ReplayVerb::Window, {Number(width_), Number(height_)});
    text_ += ReplayStateLines(view_);
    std::vector<std::string> armed;
    for (int id : armed_) armed.push_back(Number(id));
    text_ += ReplayLineText(ReplayVerb::Timers, armed);
    // Counts the lines just written, so that Write can go on by adding one for each line.
    lines_ = static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n'));
    recording_ = true;
}

void ReplayRecorder::Write(ReplayVerb verb, const std::vector<std::string>& words) {
    if (!recording_) return;
    text_ += ReplayLineText(verb, words);
    // A session far longer than any ranked game (Marathon) is no longer kept.
    if (++lines_ + 2 >= kMaxReplayLines || text_.size() + 64 >= kMaxReplayBytes) {
        recording_ = false;
        text_.clear();
    }
}

// The end line goes on a copy, so the recording can continue after this call.
std::string ReplayRecorder::Replay() const {
    if (!recording_) return {};
    return text_ + ReplayLineText(ReplayVerb::End, {});
}

// --- Entry points ---

void ReplayRecorder::Click(int x, int y) {
    Input();
    Write(ReplayVerb::Click, {Number(x), Number(y)});
}

void ReplayRecorder::Timer(int id) {
    Input();
    Write(ReplayVerb::Timer, {Number(id)});
}

void ReplayRecorder::Resized(int width, int height, bool scaleChanges) {
    // On the title screen Input writes the window line with the old size, and the size line then
    // carries the new one; that is why width_ and height_ are set only afterwards. A resize that
    // leaves the scale alone writes no line but still counts for the next header.
    if (scaleChanges) {
        Input();
        Write(ReplayVerb::Size, {Number(width), Number(height)});
    }
    width_ = width;
    height_ = height;
}

void ReplayRecorder::Command(int id) {
    Input();
    Write(ReplayVerb::Command, {Number(id)});
}

// --- Host ---

void ReplayRecorder::SetTimer(int id, int periodMs) {
    // Removing the id first keeps one entry for each timer and moves a timer set again to the end,
    // so armed_ stays in the order of the latest setting.
    std::erase(armed_, id);
    armed_.push_back(id);
    inner_.SetTimer(id, periodMs);
}

void ReplayRecorder::KillTimer(int id) {
    std::erase(armed_, id);
    inner_.KillTimer(id);
}

int ReplayRecorder::MessageBox(const std::string& text, const std::string& caption, int style) {
    Write(ReplayVerb::MsgBox, {Number(style)});
    // While the box is open, depth_ keeps Input from starting a new recording between the question
    // and its answer. Write does not look at depth_, so lines can still be added.
    ++depth_;
    const int result = inner_.MessageBox(text, caption, style);
    --depth_;
    Write(ReplayVerb::Answer, {AnswerWord(result)});
    return result;
}

int ReplayRecorder::DoModal(CDialog& dialog) {
    Write(ReplayVerb::Dialog, {Number(dialog.TemplateId())});
    dialog.SetActListener([this, &dialog](const DialogAct& act) {
        // Opening writes no line of its own; it is only the moment to look for a password.
        if (act.kind == DialogAct::Opened) return KeepOnPassword(dialog);
        // Acts that arrive once the dialog has ended are not recorded.
        if (dialog.IsEnded()) return;
        switch (act.kind) {
            case DialogAct::Click:
                return Write(ReplayVerb::Act, {"click", Number(act.id)});
            case DialogAct::Select:
                return Write(ReplayVerb::Act, {"select", Number(act.id), Number(act.value)});
            case DialogAct::Type:
                // Empty text is written by leaving the word out, not as an empty word.
                if (act.text.empty()) return Write(ReplayVerb::Act, {"type", Number(act.id)});
                return Write(ReplayVerb::Act, {"type", Number(act.id), act.text});
            case DialogAct::Scroll:
                return Write(ReplayVerb::Act,
                             {"scroll", Number(act.id), Number(act.value), Number(act.pos)});
            case DialogAct::Enter:
                return Write(ReplayVerb::Act, {"enter"});
            default:
                return Write(ReplayVerb::Act, {"escape"});
        }
    });
    ++depth_;
    const int result = inner_.DoModal(dialog);
    --depth_;
    // The listener refers to this recorder and the dialog, so it is taken off before either can
    // go.
    dialog.SetActListener(nullptr);
    Write(ReplayVerb::Closed, {Number(result)});
    return result;
}

bool ReplayRecorder::ChooseColour(Rgb preset, Rgb& chosen) {
    Write(ReplayVerb::Colour, {});
    ++depth_;
    const bool answered = inner_.ChooseColour(preset, chosen);
    --depth_;
    char colour[8];
    // The mask keeps 24 bits, so the text is a '#' and six digits, which with the closing zero
    // just fills the 8 bytes.
    std::snprintf(colour, sizeof colour, "#%06X", chosen & 0xFFFFFFu);
    Write(ReplayVerb::Chosen, {answered ? colour : "none"});
    return answered;
}

std::int64_t ReplayRecorder::CalendarSeconds() {
    const std::int64_t seconds = inner_.CalendarSeconds();
    // A clock the format cannot hold (before 1970) makes the recording useless.
    if (seconds < 0 || seconds > (std::int64_t{1} << 40)) recording_ = false;
    Write(ReplayVerb::Seconds, {Number(seconds)});
    return seconds;
}

UtcDate ReplayRecorder::SystemTimeUtc() {
    const UtcDate d = inner_.SystemTimeUtc();
    if (d.year < 1970 || d.year > 9999) recording_ = false;
    Write(ReplayVerb::Date, {Number(d.year), Number(d.month), Number(d.day), Number(d.hour),
                             Number(d.minute), Number(d.second)});
    // Kept for KeepOnPassword, which names the replay file after the last date asked for.
    lastDate_ = d;
    return d;
}

// The ranking password dialog has just been filled in: the recording so far is the game's
// replay, ending with the password it shows.
void ReplayRecorder::KeepOnPassword(const CDialog& dialog) {
    if (dialog.TemplateId() != kRankingTemplateId || !recording_) return;
    const std::string password = dialog.GetDlgItemText(kRankingPassword);
    if (!LooksLikePassword(password)) return;
    // Password and end line go on a copy, so text_ stays open and the recording runs on.
    const std::string text = text_ + ReplayLineText(ReplayVerb::Password, {password}) +
                             ReplayLineText(ReplayVerb::End, {});
    inner_.KeepReplay(ReplayFileName(lastDate_, dialog.GetDlgItemText(kRankingName), view_.score),
                      text);
}
