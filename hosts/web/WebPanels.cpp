// Message boxes and the colour chooser: shown by the page, answered through its events.
#include "hosts/web/WebPanels.h"

MessageBoxPanel::MessageBoxPanel(int token, const std::string& text, const std::string& caption,
                                 int style)
    : token_(token), yesNo_((style & MB_TYPEMASK) == MB_YESNO) {
    // Enter answers No where a Yes would wipe data.
    Page::ShowMessageBox(token_, caption, text, yesNo_, yesNo_ && (style & MB_DEFBUTTON2) != 0);
}

MessageBoxPanel::~MessageBoxPanel() {
    Page::CloseModal(token_);
}

void MessageBoxPanel::OnPageEvent(const PageEvent& event) {
    if (event.kind != PageEventKind::BoxAnswer) return;
    const int answer = event.Int(0);
    // An OK box answers OK however it is closed; a Yes/No box only Yes or No.
    if (!yesNo_) {
        answer_ = IDOK;
    } else if (answer == IDYES || answer == IDNO) {
        answer_ = answer;
    }
}

int MessageBoxPanel::Answer() const {
    return answer_ != 0 ? answer_ : IDOK;
}

ColourPanel::ColourPanel(int token, Rgb preset) : token_(token) {
    Page::ShowColourChooser(
        token_, static_cast<int>(RedOf(preset) << 16 | GreenOf(preset) << 8 | BlueOf(preset)));
}

ColourPanel::~ColourPanel() {
    Page::CloseModal(token_);
}

void ColourPanel::OnPageEvent(const PageEvent& event) {
    if (event.kind != PageEventKind::ColourAnswer) return;
    answered_ = true;
    chosen_ = event.Int(0) != 0;
    const int rgb = event.Int(1);
    colour_ = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
