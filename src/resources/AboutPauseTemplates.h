// Dialog templates 100, the About box, and 139, "Game Paused".
#pragma once

#include "platform/Dialog.h"

constexpr int kAboutTemplateId = 100;
constexpr int kPauseTemplateId = 139;
constexpr int kProgramIconId = 128;

const DialogTemplate& AboutTemplate();
const DialogTemplate& PauseTemplate();
