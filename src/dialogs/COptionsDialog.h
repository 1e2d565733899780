// COptionsDialog: the "Game Options" dialog. It edits its own copies of the options; the
// caller copies them in before and takes them over after it closes.
#pragma once

#include "platform/Dialog.h"

class Host;

class COptionsDialog : public CDialog {
public:
    // The host shows the dialog's message boxes and the colour chooser.
    explicit COptionsDialog(Host& host);
    ~COptionsDialog() override = default;

    int timeDifficulty = 4;  // 1..8
    int bonusLevel = 1;      // 0..2
    bool soundOn = true;
    bool timeLimitOn = true;
    int cardBack = 0;  // 0..4
    // The solid background colour; all 0 = pictures, otherwise each 10..200.
    int red = 0, green = 0, blue = 0;
    // The player confirmed "Clear All Saved Data"; the caller does the clearing.
    bool clearAllRequested = false;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnCommand(int id, int code) override;
    void OnHScroll(int code, int pos, int id) override;

private:
    // The eight option values, as the dialog opened with them (for "Cancel").
    struct Values {
        int timeDifficulty, bonusLevel;
        bool soundOn, timeLimitOn;
        int cardBack, red, green, blue;
    };

    void OnSoundOn();
    void OnSoundOff();
    void OnTimeLimitOn();
    void OnTimeLimitOff();
    void OnPicture();
    void OnSolidColor();
    void OnChooseColor();
    void OnSetDefaults();
    void OnClearAll();
    void OnCardBack(int back);

    void ShowDifficulty();
    void ShowBonus();
    // Puts the three thumbs at the components and shows their values.
    void ShowColour();
    // The colour controls of the solid-colour mode (enabled) or the picture mode.
    void EnableColourControls(bool enable);
    // The value a bar shows, and showing it: the thumb and its label.
    int* ValueOf(int barId);
    void ShowBar(int barId);

    Host& host_;
    Values opening_{};
};
