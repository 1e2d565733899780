// The generic dialog renderer of the page: the template laid out in CSS pixels, the user's acts
// routed to the model and the model's changes to the elements.
#include "hosts/web/WebDialog.h"

#include "hosts/headless/Json.h"
#include "painting/Playfield.h"
#include "platform/Dialog.h"
#include "platform/Surface.h"

namespace {

// Builds the page's elements from a dialog model's template, sent as JSON, and afterwards keeps
// them showing the model's state. The page addresses a control by its position in the template,
// while the model's acts and change listener use ids, so OnPageEvent turns positions into ids and
// ShowStateOf turns an id back into positions. Construction measures the font, builds the elements
// and only then attaches the listener. A user's act goes to the model first, and the element is
// then sent whatever the model holds.
const char* KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
            return "push";
        case ControlKind::DefPushButton:
            return "defpush";
        case ControlKind::StaticLeft:
            return "left";
        case ControlKind::StaticCenter:
            return "center";
        case ControlKind::StaticRight:
            return "right";
        case ControlKind::RadioButton:
            return "radio";
        case ControlKind::CheckBox:
            return "check";
        case ControlKind::Edit:
            return "edit";
        case ControlKind::DropDownList:
            return "list";
        case ControlKind::HScrollBar:
            return "scroll";
        case ControlKind::Picture:
            return "picture";
        case ControlKind::GroupBox:
            return "group";
    }
    return "left";
}

bool IsLabel(ControlKind kind) {
    return kind == ControlKind::StaticLeft || kind == ControlKind::StaticCenter ||
           kind == ControlKind::StaticRight;
}

bool IsStatic(ControlKind kind) {
    return IsLabel(kind) || kind == ControlKind::Picture || kind == ControlKind::GroupBox;
}

bool IsPushButton(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton;
}

// The template's font as the page names it, with the closest the browser has behind it.
std::string CssFont(const DialogTemplate& t) {
    // The quotes keep a name with spaces as one family: size 8 and MS Sans Serif give 8pt "MS Sans
    // Serif", Arial, sans-serif.
    return std::to_string(t.fontSize) + "pt \"" + t.fontName + "\", Arial, sans-serif";
}

// A label whose mnemonic leads to a control shows it; one that leads nowhere hides the mark.
bool LeadsToControl(const std::vector<ControlTemplate>& controls, std::size_t label) {
    // Other statics in between are skipped: a label followed by a picture and then an edit field
    // leads to the field, while one with only statics after it leads nowhere.
    for (std::size_t next = label + 1; next < controls.size(); ++next) {
        if (!IsStatic(controls[next].kind)) return true;
    }
    return false;
}

// The state, and the value as assistive technology reads it.
std::string StateJson(const ControlState& s, const std::string& value) {
    JsonWriter json;
    json.BeginObject();
    json.Key("value").Value(value);
    json.Key("text").Value(s.text);
    json.Key("enabled").Value(s.enabled);
    json.Key("checked").Value(s.checked);
    json.Key("readOnly").Value(s.readOnly);
    json.Key("limit").Value(s.textLimit);
    json.Key("items").Array(s.items);
    json.Key("curSel").Value(s.curSel);
    json.Key("min").Value(s.scrollMin);
    json.Key("max").Value(s.scrollMax);
    json.Key("pos").Value(s.scrollPos);
    json.EndObject();
    return json.Text();
}

}  // namespace

WebDialog::WebDialog(CDialog& model, int token) : model_(model), token_(token) {
    // Must come before Build, which converts every size with these units. The page is sent the
    // same font string, so the boxes fit the text they were measured for.
    units_ = Page::MeasureFont(CssFont(model_.Template()));
    Build();
    model_.SetChangeListener([this](int id) { ShowStateOf(id); });
}

WebDialog::~WebDialog() {
    // The model outlives this panel: WebHost::DoModal may still press Escape on it afterwards, and
    // a listener left in place would then call into a destroyed object.
    model_.SetChangeListener({});
    Page::CloseModal(token_);
}

void WebDialog::Build() {
    const DialogTemplate& t = model_.Template();
    JsonWriter json;
    json.BeginObject();
    json.Key("id").Value(t.id);
    json.Key("caption").Value(t.caption);
    json.Key("font").Value(CssFont(t));
    json.Key("width").Value(WebGeometry::DialogUnitsToPixelsX(t.width, units_));
    json.Key("height").Value(WebGeometry::DialogUnitsToPixelsY(t.height, units_));
    json.Key("controls").BeginArray();
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        const Rect place = WebGeometry::DialogRectToPixels(c.x, c.y, c.w, c.h, units_);
        json.BeginObject();
        json.Key("id").Value(c.id);
        json.Key("kind").Value(KindName(c.kind));
        json.Key("x").Value(place.x);
        json.Key("y").Value(place.y);
        json.Key("w").Value(place.w);
        json.Key("h").Value(place.h);
        json.Key("mnemonic").Value(!IsLabel(c.kind) || LeadsToControl(t.controls, i));
        json.Key("labels").Array(c.labels);  // the statics that name it, by position
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    Page::OpenDialog(token_, json.Text());

    // A second pass, since pictures and states are addressed to elements of the dialog just
    // opened. With all of them sent first, ShowState can also refresh a control further down the
    // template.
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        if (c.kind == ControlKind::Picture) {
            Surface picture;
            if (LoadPicture(c.pictureId, picture) && !picture.IsEmpty()) {
                // Four bytes a pixel, rows packed without gaps: in a picture 10 wide, the pixel at
                // x 2, y 1 starts at byte (10 + 2) * 4 = 48. The cast comes first so that the
                // product is formed in size_t, not int.
                std::vector<std::uint8_t> rgba(static_cast<std::size_t>(picture.Width()) *
                                               picture.Height() * 4);
                std::size_t at = 0;
                for (int y = 0; y < picture.Height(); ++y) {
                    const Rgb* row = picture.Row(y);
                    for (int x = 0; x < picture.Width(); ++x) {
                        rgba[at++] = static_cast<std::uint8_t>(RedOf(row[x]));
                        rgba[at++] = static_cast<std::uint8_t>(GreenOf(row[x]));
                        rgba[at++] = static_cast<std::uint8_t>(BlueOf(row[x]));
                        rgba[at++] = 0xFF;
                    }
                }
                Page::ShowPicture(token_, static_cast<int>(i), rgba.data(), picture.Width(),
                                  picture.Height());
            }
        }
        ShowState(i);
    }
}

bool WebDialog::Answered() const {
    return model_.IsEnded();
}

void WebDialog::OnPageEvent(const PageEvent& event) {
    if (model_.IsEnded()) return;
    const auto& controls = model_.Template().controls;
    const int at = event.Int(0);
    // An event may name no control, for instance position -1. Index and id then become 0 merely as
    // fillers, and each use of them below is guarded by this flag.
    const bool known = at >= 0 && static_cast<std::size_t>(at) < controls.size();
    const auto index = static_cast<std::size_t>(known ? at : 0);
    const int id = known ? controls[index].id : 0;
    switch (event.kind) {
        case PageEventKind::ControlClick:
            if (known) UserAct(index, [&] { model_.ClickControl(id); });
            break;
        case PageEventKind::ControlSelect:
            // Choosing the item already selected is not passed on, so the model sees no second
            // selection.
            if (known && event.Int(1) != model_.GetCurSel(id)) {
                UserAct(index, [&] { model_.SelectItem(id, event.Int(1)); });
            }
            break;
        case PageEventKind::ControlType:
            if (known) UserAct(index, [&] { model_.TypeText(id, event.text); });
            break;
        case PageEventKind::ControlScroll:
            if (!known) break;
            // Tracking bypasses UserAct, so no state is sent back from here to the bar under the
            // pointer. The other scroll codes do send back the position the model settled on.
            if (event.Int(1) == SB_THUMBTRACK) {
                // The thumb follows the pointer while it is dragged.
                model_.Scroll(id, SB_THUMBTRACK, event.Int(2));
            } else {
                UserAct(index, [&] { model_.Scroll(id, event.Int(1), event.Int(2)); });
            }
            break;
        case PageEventKind::DialogEnter:
            // A focused push button takes Enter, as the dialog's default for the moment.
            if (known && IsPushButton(controls[index].kind)) {
                UserAct(index, [&] { model_.ClickControl(id); });
            } else {
                model_.PressEnter();
            }
            break;
        case PageEventKind::DialogEscape:
            model_.PressEscape();
            break;
        default:
            break;
    }
}

template <typename Act>
void WebDialog::UserAct(std::size_t index, Act act) {
    act();
    // Tested after the act, because the act itself can end the dialog. Otherwise the state is sent
    // even if the model changed nothing, since the element may already show what the user did.
    if (!model_.IsEnded()) ShowState(index);
}

void WebDialog::ShowState(std::size_t index) {
    Page::ShowControl(token_, static_cast<int>(index),
                      StateJson(model_.StateAt(index), model_.AccessibleValueAt(index)));
    // A scroll bar whose value this static shows reads the new value.
    const auto& controls = model_.Template().controls;
    // valueFrom is a position, not an id: if the bar at 3 has valueFrom 4, showing control 4 sends
    // 4 and then 3. The dependents are sent directly rather than through ShowState, so the refresh
    // goes one step and cannot circle.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].valueFrom == static_cast<int>(index)) {
            Page::ShowControl(token_, static_cast<int>(i),
                              StateJson(model_.StateAt(i), model_.AccessibleValueAt(i)));
        }
    }
}

void WebDialog::ShowStateOf(int id) {
    const auto& controls = model_.Template().controls;
    // The search goes on after a match, so controls sharing an id are all refreshed; an id not in
    // the template sends nothing.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].id == id) ShowState(i);
    }
}
