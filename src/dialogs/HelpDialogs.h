// The dialogs that have no data of their own: the nine help pages, the About box and
// "Game Paused". Each is its template and closes with its only button.
#pragma once

#include "platform/Dialog.h"

// One "How To Play" page, by its template number.
class CHelpDialog : public CDialog {
public:
    explicit CHelpDialog(int templateId);
};

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};

class CPauseDialog : public CDialog {
public:
    CPauseDialog();
};
