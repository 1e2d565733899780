// The program's icon for its windows: the desktop theme's "pipsquare" where installed, else
// the icons of the game folder at every size a desktop shows a window's icon at, each read
// from its file when it is asked for.
#pragma once

#include <QIcon>

QIcon ProgramIcon();
