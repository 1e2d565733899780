// Shorthands the dialog templates are written with: one control per line, its rectangle in
// dialog units.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/Dialog.h"

inline ControlTemplate Control(int id, ControlKind kind, std::string text, int x, int y, int w,
                               int h) {
    ControlTemplate control;
    control.id = id;
    control.kind = kind;
    control.text = std::move(text);
    control.x = x;
    control.y = y;
    control.w = w;
    control.h = h;
    return control;
}

// A control that opens a new group: radio buttons before it do not belong with those after.
inline ControlTemplate GroupStart(ControlTemplate control) {
    control.groupStart = true;
    return control;
}

inline ControlTemplate Disabled(ControlTemplate control) {
    control.disabled = true;
    return control;
}

// A picture control showing picture resource pictureId.
inline ControlTemplate PictureControl(int pictureId, int x, int y, int w, int h) {
    ControlTemplate control = Control(IDC_STATIC, ControlKind::Picture, {}, x, y, w, h);
    control.pictureId = pictureId;
    return control;
}

// Adds the control to the template and answers its position there, for the links below.
inline int Add(std::vector<ControlTemplate>& controls, ControlTemplate control) {
    controls.push_back(std::move(control));
    return static_cast<int>(controls.size()) - 1;
}

// The statics, by position, that name the control for assistive technology.
inline ControlTemplate LabelledBy(ControlTemplate control, std::initializer_list<int> labels) {
    control.labels = labels;
    return control;
}

// The static, by position, that shows the control's value.
inline ControlTemplate ValueFrom(ControlTemplate control, int value) {
    control.valueFrom = value;
    return control;
}
