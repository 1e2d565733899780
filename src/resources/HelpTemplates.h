// The nine "How To Play" dialog templates: for each, the menu command that opens it, its
// caption, size, picture and rule texts.
#pragma once

#include <string>
#include <vector>

#include "platform/Dialog.h"

struct HelpPage {
    int commandId = 0;   // the Help menu item
    int templateId = 0;  // the dialog template
    std::string caption;
    int pictureId = 0;               // a 320 x 240 cut-out of the game's playfield
    int width = 0, height = 0;       // dialog units
    std::vector<std::string> rules;  // top to bottom
};

// In the order of the Help menu.
const std::vector<HelpPage>& HelpPages();

// The template of help page templateId; null when there is none.
const DialogTemplate* HelpTemplate(int templateId);

// The template a How To Play command opens, or 0.
int HelpTemplateForCommand(int commandId);
