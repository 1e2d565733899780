// The page's message box and colour chooser as modal panels: each waits for its one answer.
#pragma once

#include <string>

#include "hosts/web/WebHost.h"

class MessageBoxPanel : public ModalPanel {
public:
    // style: MB_OK or MB_YESNO, with MB_DEFBUTTON2 making No the default.
    MessageBoxPanel(int token, const std::string& text, const std::string& caption, int style);
    ~MessageBoxPanel() override;

    void OnPageEvent(const PageEvent& event) override;
    bool Answered() const override { return answer_ != 0; }
    // IDOK, IDYES or IDNO; IDOK for a box left unanswered.
    int Answer() const;

private:
    int token_;
    bool yesNo_;
    int answer_ = 0;
};

class ColourPanel : public ModalPanel {
public:
    ColourPanel(int token, Rgb preset);
    ~ColourPanel() override;

    void OnPageEvent(const PageEvent& event) override;
    bool Answered() const override { return answered_; }
    bool Chosen() const { return chosen_; }
    Rgb Colour() const { return colour_; }

private:
    int token_;
    bool answered_ = false;
    bool chosen_ = false;
    Rgb colour_ = 0;
};
