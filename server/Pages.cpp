// Building the pages as text from small pieces, escaping every value put into them.
#include "server/Pages.h"

#include <algorithm>

namespace {

// Each page function builds its body as a string, and Layout wraps it in the shared head, header
// and navigation. Layout escapes the title but inserts the body as it stands, so text must go
// through EscapeHtml while the body is being built. Links to boards and their pages come from
// BoardAddress, which keeps the query's form in one place. No state is kept between calls: rows,
// places and totals are handed in by the caller.
std::string Layout(std::string_view title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" +
           EscapeHtml(title) +
           " - Pipsquare Internet Ranking</title>"
           "<link rel=\"stylesheet\" href=\"/style.css\"></head><body>"
           "<header><a class=\"home\" href=\"/boards\">Pipsquare Internet Ranking</a>"
           "<nav><a href=\"/entry\">Enter a password</a><a href=\"/boards\">Boards</a></nav>"
           "</header><main>" +
           body + "</main></body></html>\n";
}

std::string Kind(const BoardInfo& board) {
    return board.course ? "course" : "game";
}

// Fills the fields from `form`, so an empty one gives a blank form and a refused one comes back as
// typed. The replay must be chosen again, since a browser takes no preset value for a file input.
// The multipart encoding is what sends the file's contents; the default encoding would send only
// its name. The maxlength limits act in the browser alone and don't replace the server's rules.
std::string Form(const EntryForm& form) {
    return "<form method=\"post\" action=\"/entry\" enctype=\"multipart/form-data\" "
           "class=\"entry\">"
           "<label>Initials <input name=\"initials\" maxlength=\"3\" size=\"4\" "
           "autocomplete=\"off\" spellcheck=\"false\" value=\"" +
           EscapeHtml(form.initials) +
           "\"></label>"
           "<label>Password <input name=\"password\" maxlength=\"40\" size=\"22\" "
           "autocomplete=\"off\" spellcheck=\"false\" required value=\"" +
           EscapeHtml(form.password) +
           "\"></label>"
           "<label>Display name (optional) <input name=\"name\" maxlength=\"" +
           std::to_string(kMaxNameCharacters) + "\" size=\"24\" value=\"" + EscapeHtml(form.name) +
           "\"></label>"
           "<label>The game's replay (optional, from its replays folder) <input type=\"file\" "
           "name=\"replay\"></label>"
           "<button type=\"submit\">Enter</button></form>"
           "<p class=\"hint\">At the end of an Arcade or Challenge game played with "
           "\"Internet Ranking\" ticked, the game shows the password: copy it here with the "
           "initials shown beside it. A game can be entered for seven days.</p>";
}

std::string Rows(const std::vector<BoardRow>& rows) {
    if (rows.empty()) return "<p class=\"empty\">No entries yet.</p>";
    std::string html =
        "<table class=\"board\"><thead><tr><th>Place</th><th>Initials</th><th>Name</th>"
        "<th>Score</th><th>Date</th><th>Replay</th></tr></thead><tbody>";
    for (const BoardRow& row : rows) {
        html += "<tr><td class=\"place\">" + std::to_string(row.place) +
                "</td><td class=\"initials\">" + EscapeHtml(row.initials) +
                "</td><td class=\"name\">" + EscapeHtml(row.name) + "</td><td class=\"score\">" +
                std::to_string(row.score) + "</td><td class=\"date\">" + DayKeyText(row.day) +
                "</td><td class=\"verified\">" + (row.verified ? "verified" : "") + "</td></tr>";
    }
    return html + "</tbody></table>";
}

// "Previous" and "Next" where there is a page before or after, and where the page stands.
std::string PageLinks(const BoardInfo& board, Period period, const BoardWindow& window,
                      std::size_t shown) {
    // An empty board gets no page links, as Rows already says that there are no entries.
    if (window.total == 0) return {};
    // The offset counts from 0 but readers count from 1: offset 100 with 37 rows shown out of 137
    // reads "101-137 of 137".
    const int first = window.offset + 1;
    const int last = window.offset + static_cast<int>(shown);
    std::string html =
        "<nav class=\"pages\"><span>" +
        (shown > 0 ? std::to_string(first) + "-" + std::to_string(last) : std::string("none")) +
        " of " + std::to_string(window.total) + "</span>";
    if (window.offset > 0) {
        // The offset need not be a multiple of the limit: from offset 30 with limit 100, the step
        // back would be -70, so it stops at 0. The address is escaped because its parameters are
        // joined by ampersands.
        html += "<a rel=\"prev\" href=\"" +
                EscapeHtml(BoardAddress(board, period, std::max(0, window.offset - window.limit),
                                        window.limit, false, window.verified)) +
                "\">Previous</a>";
    }
    // Strictly less, so a full last page has no Next: offset 100 with limit 100 out of 200 ends
    // exactly at the total.
    if (window.offset + window.limit < window.total) {
        html += "<a rel=\"next\" href=\"" +
                EscapeHtml(BoardAddress(board, period, window.offset + window.limit, window.limit,
                                        false, window.verified)) +
                "\">Next</a>";
    }
    return html + "</nav>";
}

}  // namespace

std::string BoardAddress(const BoardInfo& board, Period period, int offset, int limit, bool json,
                         bool verified) {
    // The slug goes in without percent-encoding, so it must hold only characters that may stand in
    // a URL path. The result has bare ampersands, and HTML callers that pass more than the period
    // must escape it.
    std::string address = std::string(json ? "/api" : "") + "/boards/" + board.slug +
                          "?period=" + std::string(PeriodName(period));
    // Values at their defaults are left out, so the plain first page has one short address. Offset
    // 200 with limit 50 adds "&offset=200&limit=50".
    if (offset > 0) address += "&offset=" + std::to_string(offset);
    if (limit != kPageSize) address += "&limit=" + std::to_string(limit);
    if (verified) address += "&verified=1";
    return address;
}

// Works byte by byte in one pass, so the ampersands it writes are not escaped again. Calling it
// twice on the same text would turn & into &amp;amp;. Multi-byte UTF-8 passes through unchanged,
// since none of its bytes equals one of the five characters replaced.
std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string EntryFormPage() {
    return Layout("Enter a password", "<h1>Enter a ranking password</h1>" + Form({}));
}

std::string RefusedPage(const EntryForm& form, std::string_view reason) {
    return Layout("Not ranked", "<h1>Not ranked</h1><p class=\"refused\" role=\"alert\">" +
                                    EscapeHtml(reason) + "</p>" + Form(form));
}

std::string AcceptedPage(const NewEntry& entry, const Places& places, const Places& positions) {
    // The entry's board number is used as an index, so a board's id must equal its position in
    // AllBoards().
    const BoardInfo& board = AllBoards().at(static_cast<std::size_t>(entry.board));
    std::string html =
        "<h1>Ranked</h1><dl class=\"accepted\">"
        "<dt>" +
        std::string(board.course ? "Course" : "Game") + "</dt><dd class=\"table\">" +
        EscapeHtml(board.name) + "</dd><dt>Date</dt><dd class=\"date\">" + DayKeyText(entry.day) +
        "</dd><dt>Score</dt><dd class=\"score\">" + std::to_string(entry.score) +
        "</dd><dt>Initials</dt><dd class=\"initials\">" + EscapeHtml(entry.initials) + "</dd>";
    if (!entry.name.empty()) {
        html += "<dt>Name</dt><dd class=\"name\">" + EscapeHtml(entry.name) + "</dd>";
    }
    html += "</dl><ul class=\"places\">";
    for (Period period : kPeriods) {
        // The period's numeric value is the index into both arrays, so the values must stay within
        // 0 to 2.
        const int place = places[static_cast<std::size_t>(period)];
        if (place == 0) continue;
        // Equal scores share a place but can run over onto a later page, so the link follows the
        // position. With place 98 and position 102, the offset is 101 / 100 * 100 = 100, the
        // second page; position 100 still gives 0. The larger of the two is taken, so the position
        // never falls before the place.
        const int position = std::max(place, positions[static_cast<std::size_t>(period)]);
        const int page = (position - 1) / kPageSize * kPageSize;
        html += "<li>Place <strong>" + std::to_string(place) + "</strong> on <a href=\"" +
                EscapeHtml(BoardAddress(board, period, page)) + "\">" + EscapeHtml(board.name) +
                ", " + std::string(PeriodTitle(period)) + "</a></li>";
    }
    html += "</ul><p><a href=\"/entry\">Enter another password</a></p>";
    return Layout("Ranked", html);
}

std::string BoardsPage(const std::vector<BoardSummary>& boards) {
    std::string html = "<h1>Boards</h1>";
    // Two passes over the same list, games first and then courses, each keeping the order given.
    for (int course = 0; course < 2; ++course) {
        html += course ? "<h2>Courses</h2>" : "<h2>Games</h2>";
        html += "<table class=\"boards\"><thead><tr><th>" +
                std::string(course ? "Course" : "Game") +
                "</th><th>Best of all time</th><th>Boards</th></tr></thead><tbody>";
        for (const BoardSummary& summary : boards) {
            // The pointer is null by default and is not checked here, so the caller must set it in
            // each summary.
            const BoardInfo& board = *summary.board;
            if (board.course != (course != 0)) continue;
            html += "<tr><td>" + EscapeHtml(board.name) + "</td><td class=\"leader\">";
            if (!summary.leader.empty()) {
                const BoardRow& best = summary.leader.front();
                html += std::to_string(best.score) + " " + EscapeHtml(best.initials);
            }
            html += "</td><td class=\"periods\">";
            for (Period period : kPeriods) {
                // With only the period given, the address has a single parameter and no ampersand
                // to escape. Passing more arguments here would call for EscapeHtml, as in
                // BoardPage.
                html += "<a href=\"" + BoardAddress(board, period) + "\">" +
                        std::string(PeriodTitle(period)) + "</a>";
            }
            html += "</td></tr>";
        }
        html += "</tbody></table>";
    }
    return Layout("Boards", html);
}

std::string BoardPage(const BoardInfo& board, Period period, const Day& today,
                      const std::vector<BoardRow>& rows, const BoardWindow& window) {
    std::string when;
    if (period == Period::Today) when = " (" + DayText(today) + ")";
    // Keeps the first seven characters, which relies on DayText putting a four-digit year and
    // two-digit month first, as in 2024-05-17.
    if (period == Period::Month) when = " (" + DayText(today).substr(0, 7) + ")";
    std::string html = "<h1>" + EscapeHtml(board.name) + "</h1><p class=\"kind\">" + Kind(board) +
                       " board</p><nav class=\"periods\">";
    for (Period other : kPeriods) {
        // The current period is plain text, not a link. The others start again at the first page,
        // since an offset in one period means nothing in another, but they keep the verified
        // filter.
        html +=
            other == period
                ? "<strong>" + std::string(PeriodTitle(other)) + "</strong>"
                : "<a href=\"" +
                      EscapeHtml(BoardAddress(board, other, 0, kPageSize, false, window.verified)) +
                      "\">" + std::string(PeriodTitle(other)) + "</a>";
    }
    // Links to the opposite of the current filter, from the first page, because the two lists
    // differ in length.
    html += "<a class=\"verified\" href=\"" +
            EscapeHtml(BoardAddress(board, period, 0, kPageSize, false, !window.verified)) + "\">" +
            (window.verified ? "All entries" : "Verified only") + "</a>";
    // Built once and placed both above and below the table. It takes the number of rows really
    // shown, not the limit, so a short last page gives the right range.
    const std::string pages = PageLinks(board, period, window, rows.size());
    if (window.verified) when += ", verified";
    html += "</nav><h2>" + std::string(PeriodTitle(period)) + when + "</h2>" + pages + Rows(rows) +
            pages;
    // The name goes in unescaped because Layout escapes the title; doing it here too would show
    // the entities to the reader.
    return Layout(std::string(board.name) + ", " + std::string(PeriodTitle(period)), html);
}

std::string ErrorPage(int status, std::string_view message) {
    return Layout(std::to_string(status),
                  "<h1>" + std::to_string(status) + "</h1><p>" + EscapeHtml(message) + "</p>");
}

// The view points at a string literal, so it stays valid for the whole run. The selectors must
// match the class names written by the functions above, such as "refused", "accepted" and "pages".
std::string_view StyleSheet() {
    return R"(body{margin:0;font-family:system-ui,sans-serif;background:#0b3d1c;color:#f4f4ec}
header{display:flex;flex-wrap:wrap;align-items:baseline;gap:1.5em;padding:.8em 1.5em;background:#062812}
header a{color:#f4f4ec;text-decoration:none}
header .home{font-weight:bold;font-size:1.2em}
nav a{margin-right:1em}
main{max-width:46em;margin:0 auto;padding:1em 1.5em 3em}
a{color:#ffd75e}
h1{font-size:1.6em}
form.entry{display:grid;gap:.8em;max-width:24em;padding:1em;background:#13502a;border-radius:6px}
form.entry label{display:grid;gap:.2em}
input{font:inherit;padding:.3em;font-family:ui-monospace,monospace}
button{font:inherit;padding:.4em 1em;justify-self:start;background:#ffd75e;border:0;border-radius:4px}
.hint{color:#c9d8c9;max-width:34em}
.refused{background:#7a1f1f;padding:.7em 1em;border-radius:6px}
dl.accepted{display:grid;grid-template-columns:max-content 1fr;gap:.3em 1em}
dl.accepted dt{color:#c9d8c9}
dl.accepted dd{margin:0;font-weight:bold}
table{border-collapse:collapse;width:100%}
table.boards{table-layout:fixed}
th,td{text-align:left;padding:.3em .6em;border-bottom:1px solid #2f6b44}
td.score,td.place{text-align:right;font-variant-numeric:tabular-nums}
td.periods a{margin-right:.8em}
nav.periods strong,nav.periods a{margin-right:1em}
nav.pages{display:flex;gap:1em;margin:.6em 0;color:#c9d8c9}
.kind{color:#c9d8c9;margin-top:-.8em}
)";
}
