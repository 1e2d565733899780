// The help pages' templates: the picture at the top left, the rules to its right from the
// top down, and "Close" at the bottom right.
#include "resources/HelpTemplates.h"

#include <algorithm>
#include <map>

#include "platform/Host.h"
#include "resources/GameTable.h"
#include "resources/TemplateControl.h"

namespace {

// Layout in dialog units.
constexpr int kMargin = 7;
constexpr int kPictureWidth = 213, kPictureHeight = 148;  // 320 x 240 pixels in the dialog font
// The rules begin at 7 + 213 + 7 = 227, right of a full-size picture, and keep this column even
// when the page's picture control is small.
constexpr int kTextLeft = kMargin + kPictureWidth + kMargin;
constexpr int kLineHeight = 8;
constexpr int kCharsPerLine = 54;  // about 4.8 pixels a character of the dialog font
constexpr int kButtonWidth = 50, kButtonHeight = 14;

DialogTemplate Build(const HelpPage& page) {
    DialogTemplate t;
    t.id = page.templateId;
    t.caption = page.caption;
    t.width = page.width;
    t.height = page.height;

    const bool small = page.smallPicture;
    t.controls.push_back(PictureControl(page.pictureId, kMargin, page.pictureTop,
                                        small ? 20 : kPictureWidth, small ? 20 : kPictureHeight));

    // The rules share the column above the button; the room left over goes between them.
    const int buttonTop = page.height - kMargin - kButtonHeight;
    const int textWidth = page.width - kMargin - kTextLeft;
    std::vector<int> heights;
    int used = 0;
    for (const std::string& rule : page.rules) {
        const int chars = static_cast<int>(rule.size());
        // Rounds the line count up: 101 characters give (101 + 53) / 54 = 2 lines, 16 units. The
        // max keeps one line for an empty rule.
        heights.push_back(kLineHeight * std::max(1, (chars + kCharsPerLine - 1) / kCharsPerLine));
        used += heights.back();
    }
    const int gaps = static_cast<int>(heights.size()) - 1;
    const int room = buttonTop - kMargin - kMargin - used;
    // Spreads the spare height evenly, never below 2 units, and skips the division when there are
    // fewer than two rules. Three Peaks: the button is at 162 - 7 - 14 = 141, its rules use 80, so
    // room is 47 and three gaps get 15 each.
    const int gap = gaps > 0 ? std::max(2, room / gaps) : 0;
    int y = kMargin;
    for (std::size_t i = 0; i < page.rules.size(); ++i) {
        t.controls.push_back(Control(IDC_STATIC, ControlKind::StaticLeft, page.rules[i], kTextLeft,
                                     y, textWidth, heights[i]));
        y += heights[i] + gap;
    }

    t.controls.push_back(Control(IDOK, ControlKind::DefPushButton, "Close",
                                 page.width - kMargin - kButtonWidth, buttonTop, kButtonWidth,
                                 kButtonHeight));
    return t;
}

}  // namespace

// Works on its own copy of the list and returns it. A page whose gameId has no row keeps 0 in all
// three fields.
std::vector<HelpPage> WithGameRows(std::vector<HelpPage> pages) {
    for (HelpPage& page : pages) {
        if (const GameRow* game = FindGame(page.gameId)) {
            page.commandId = game->helpCommand;
            page.templateId = game->helpTemplate;
            page.pictureId = game->helpPicture;
        }
    }
    return pages;
}

const DialogTemplate* HelpTemplate(int templateId) {
    // Every page is laid out on the first request. The map is never changed afterwards, so the
    // pointers returned below stay valid. Template ids must be unique, since emplace keeps the
    // first page and drops a later one with the same id.
    static const std::map<int, DialogTemplate> templates = [] {
        std::map<int, DialogTemplate> built;
        for (const HelpPage& page : HelpPages()) built.emplace(page.templateId, Build(page));
        return built;
    }();
    const auto found = templates.find(templateId);
    return found == templates.end() ? nullptr : &found->second;
}

int HelpTemplateForCommand(int commandId) {
    const auto& pages = HelpPages();
    // Compares the command copied from the game table, so a new command number needs changing only
    // in the game's row.
    const auto found = std::find_if(pages.begin(), pages.end(), [commandId](const HelpPage& p) {
        return p.commandId == commandId;
    });
    return found == pages.end() ? 0 : found->templateId;
}
