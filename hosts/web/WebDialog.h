// A modal dialog of the page built from a dialog model's template: one element per control,
// kept in step with the model both ways. The model's changes reach the elements through its
// change listener; the user's acts, reported by the page, reach the model through its entry
// points, and the panel is answered once the model has ended.
#pragma once

#include <cstddef>

#include "hosts/web/WebGeometry.h"
#include "hosts/web/WebHost.h"

class CDialog;

class WebDialog : public ModalPanel {
public:
    // The model is initialised already; the elements start from its state.
    WebDialog(CDialog& model, int token);
    ~WebDialog() override;

    void OnPageEvent(const PageEvent& event) override;
    bool Answered() const override;

private:
    void Build();
    void ShowState(std::size_t index);
    void ShowStateOf(int id);
    // Runs a user act on the model and puts the acted control back to what the model holds.
    template <typename Act>
    void UserAct(std::size_t index, Act act);

    CDialog& model_;
    int token_;
    WebGeometry::BaseUnits units_;
};
