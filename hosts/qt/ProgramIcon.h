// The program's icon for its windows: the desktop theme's "pipsquare" where installed, else
// the icons of the game folder at every size a desktop shows a window's icon at.
#pragma once

#include <QIcon>

QIcon ProgramIcon();
