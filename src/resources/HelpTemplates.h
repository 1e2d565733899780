// The nine "How To Play" dialog templates: for each, the menu command that opens it, its
// caption, size, picture and rule texts.
#pragma once

#include <string>
#include <vector>

#include "platform/Dialog.h"

struct HelpPage {
    int gameId = 0;
    std::string caption;
    int width = 0, height = 0;       // dialog units
    std::vector<std::string> rules;  // top to bottom
    bool smallPicture = false;       // the picture control is made small and takes its size
    int pictureTop = 7;              // dialog units
    // From the game's row:
    int commandId = 0;   // the Help menu item
    int templateId = 0;  // the dialog template
    int pictureId = 0;   // a 320 x 240 cut-out of the game's playfield
};

// In the order of the Help menu.
const std::vector<HelpPage>& HelpPages();

// The pages with the command, template and picture of each one's game filled in.
std::vector<HelpPage> WithGameRows(std::vector<HelpPage> pages);

// The template of help page templateId; null when there is none.
const DialogTemplate* HelpTemplate(int templateId);

// The template a How To Play command opens, or 0.
int HelpTemplateForCommand(int commandId);
