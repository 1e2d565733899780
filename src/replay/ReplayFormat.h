// The replay file format: a versioned text of one line a record, the start state of a game
// followed by every input the program received, written and read here with size limits and
// line-numbered refusals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kReplayFormatVersion = 1;
inline constexpr std::string_view kReplayMagic = "pipsquare-replay";
inline constexpr std::string_view kReplayExtension = ".pipreplay";
// Limits on reading: a ranked game stays far below them (see docs/replay.md).
inline constexpr std::size_t kMaxReplayBytes = 4u << 20;
inline constexpr std::size_t kMaxReplayLines = 262144;
inline constexpr std::size_t kMaxReplayLineLength = 1024;

// What a line records. The first group is the start state, the rest the inputs as they came.
enum class ReplayVerb {
    Platform,  // platform NT SCREENHEIGHT: the facts asked at start-up
    Window,    // window W H: the client area when the game started
    Set,       // set NAME VALUE...: one field of the start state
    Timers,    // timers ID...: the timers armed when the game started, in arming order
    Click,     // click X Y: a left click at client coordinates
    Timer,     // timer ID: a timer fired
    Size,      // size W H: the client area took a size that changes the scale
    Command,   // command ID: a menu command or its shortcut
    Seconds,   // seconds N: the calendar seconds the program asked for
    Date,      // date Y M D HH MM SS: the universal date and time asked for
    MsgBox,    // msgbox STYLE: a message box opened
    Answer,    // answer ok|yes|no|cancel: it closed
    Dialog,    // dialog ID: a dialog of template ID opened
    Act,       // act click|select|type|scroll|enter|escape ...: the user's act in it
    Closed,    // closed RESULT: it ended
    Colour,    // colour: the colour chooser opened
    Chosen,    // chosen #RRGGBB | chosen none: it closed
    Password,  // password TEXT: the ranking password the game showed
    End,       // end: the last line
};

struct ReplayLine {
    ReplayVerb verb = ReplayVerb::End;
    int line = 0;                       // 1-based line number in the file
    std::vector<std::string> words;     // the arguments, unescaped
    std::vector<std::int64_t> numbers;  // the arguments that are numbers, in order
};

struct ReplayReadResult {
    bool ok = false;
    int errorLine = 0;  // 0 when the error is of the whole file (its size)
    std::string error;
    std::vector<ReplayLine> lines;  // without the first line and the end line
};

// Reads a replay. Refuses, with the line number, anything this version cannot read: a missing
// or newer first line, an unknown verb, a wrong count or range of arguments, a bad escape,
// start-state lines after the first input, a text over the limits, or no end line.
ReplayReadResult ReadReplay(std::string_view text);

// Writes one line (with its newline) from a verb and its arguments; words are escaped.
std::string ReplayLineText(ReplayVerb verb, const std::vector<std::string>& words);
std::string ReplayHeaderLine();

// Arguments are printable ASCII without spaces: every other byte and '%' are written as
// %XX (two upper-case hexadecimal digits).
std::string EscapeReplayWord(std::string_view word);
bool UnescapeReplayWord(std::string_view word, std::string& out);

std::string_view ReplayVerbName(ReplayVerb verb);
