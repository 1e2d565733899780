// The program's icon for its windows: the desktop theme's "pipsquare" where installed, else
// the icons of the game folder at every size they were made in.
#pragma once

#include <QIcon>

QIcon ProgramIcon();
