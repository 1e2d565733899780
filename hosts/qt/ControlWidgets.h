// One widget per control kind of a dialog template, and how each shows a control's state.
#pragma once

#include <QString>
#include <string>

#include "hosts/qt/DialogUnits.h"

class QWidget;
struct ControlTemplate;
struct ControlState;

// Creates the control's widget at its place in the dialog.
QWidget* CreateControlWidget(const ControlTemplate& control, BaseUnits units, QWidget* parent);

// Makes the widget show the state. Signals the widget sends meanwhile are not the user's.
void ShowControlState(QWidget* widget, const ControlTemplate& control, const ControlState& state);

// A static's text as shown: "&&" is an ampersand, a single '&' marks the mnemonic.
bool HasMnemonic(const std::string& text);
