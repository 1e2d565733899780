// A modal dialog built from a dialog model's template: one widget per control, kept in step
// with the model both ways. The model's changes reach the widgets through its change
// listener; the user's acts reach the model through its entry points, and the dialog closes
// once the model has ended.
#pragma once

#include <QDialog>
#include <cstddef>
#include <vector>

#include "hosts/qt/DialogUnits.h"

class CDialog;
class DialogFocusFrame;
class QScrollBar;

class TemplateDialog : public QDialog {
    Q_OBJECT

public:
    // The model is initialised already; the widgets start from its state.
    TemplateDialog(CDialog& model, QWidget* parent);
    ~TemplateDialog() override;

    // The widget of the template's control at this position.
    QWidget* ControlWidget(std::size_t index) const { return widgets_.at(index); }
    BaseUnits Units() const { return units_; }
    const DialogFocusFrame& FocusFrame() const { return *focusFrame_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;  // Escape and the close box
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Route(std::size_t index);
    void RouteScrollBar(std::size_t index, QScrollBar* bar);
    // The radio buttons of the control's group, in template order.
    std::vector<std::size_t> RadioGroup(std::size_t index) const;
    // One tab stop a radio group: its checked button, or its first.
    void SetRadioTabStops(std::size_t index);
    bool MoveInRadioGroup(std::size_t index, int key);
    void LinkMnemonics();
    void ShowState(std::size_t index);
    void ShowStateOf(int id);
    // The name and value assistive technology reads for the control, from the model.
    void ShowAccessible(std::size_t index);
    // Runs a user act on the model, puts the acted control back to what the model holds,
    // and closes the dialog when the model has ended.
    template <typename Act>
    void UserAct(std::size_t index, Act act);
    void CloseIfEnded();

    CDialog& model_;
    BaseUnits units_;
    std::vector<QWidget*> widgets_;  // parallel to the template's controls
    // For each control, the controls it names or shows the value of.
    std::vector<std::vector<std::size_t>> named_;
    DialogFocusFrame* focusFrame_ = nullptr;
    bool showing_ = false;  // widgets are being updated from the model
};
