// The real dialogs as keyboard and screen reader users meet them: Tab top to bottom, a
// visible focus on every control that takes it, and the names and values read from them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "dialogs/COptionsDialog.h"
#include "dialogs/CSelectDialog.h"
#include "hosts/qt/DialogAccessible.h"
#include "hosts/qt/QtHost.h"
#include "hosts/qt/TemplateDialog.h"
#include "resources/OptionsTemplate.h"
#include "resources/SelectTemplate.h"

namespace {

// The dialog keeps its widgets in the order of the template's controls, so the index of the id is
// also the index of the widget. An unknown id fails the test and gives null, which callers do not
// check.
QWidget* WidgetOf(const TemplateDialog& dialog, const CDialog& model, int id) {
    const auto& controls = model.Template().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].id == id) return dialog.ControlWidget(i);
    }
    ADD_FAILURE() << "no control " << id;
    return nullptr;
}

// The way back from WidgetOf, used to name the focused widget. It gives 0 for a widget that is not
// one of the template's controls.
int IdOf(const TemplateDialog& dialog, const CDialog& model, const QWidget* widget) {
    const auto& controls = model.Template().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (dialog.ControlWidget(i) == widget) return controls[i].id;
    }
    return 0;
}

// Asks through Qt's accessibility interface, as a screen reader would. Without an interface the
// text is empty, so a comparison fails instead of the test crashing.
QString Read(QWidget* widget, QAccessible::Text text) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(text) : QString();
}

class OptionsAccessTest : public ::testing::Test {
protected:
    // The model is filled and initialised before the dialog is built on it.
    void SetUp() override {
        model.red = 120;  // a solid colour: the colour bars and "Choose..." take the focus
        model.green = 30;
        model.blue = 200;
        model.Initialise();
        dialog = std::make_unique<TemplateDialog>(model, nullptr);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->activateWindow();
        // Qt gives the keyboard focus only to widgets of the active window, so the tests must not
        // start before the dialog is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    QWidget* Widget(int id) { return WidgetOf(*dialog, model, id); }

    // The order of these members matters: the model is built on the host, and being destroyed in
    // reverse, the dialog goes before the model it refers to.
    QtHost host;
    COptionsDialog model{host};
    std::unique_ptr<TemplateDialog> dialog;
};

TEST_F(OptionsAccessTest, TabGoesTopToBottomWithTheButtonsLast) {
    Widget(OptDifficultyBar)->setFocus(Qt::TabFocusReason);
    std::vector<int> order;
    // A bound for a focus that never comes back to its first stop. The 14 expected stops close the
    // circle well within it.
    for (int i = 0; i < 30; ++i) {
        const int id = IdOf(*dialog, model, QApplication::focusWidget());
        // Back at the first stop: the circle is complete, and the stop is not listed twice.
        if (!order.empty() && id == order.front()) break;
        order.push_back(id);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // One stop a radio group, at its checked button.
    const std::vector<int> expected = {
        OptDifficultyBar, OptBonusBar,    OptSoundOn,     OptTimeLimitOn, OptSolidColor,
        OptRedBar,        OptGreenBar,    OptBlueBar,     OptChooseColor, OptCardBackFirst,
        OptClearAll,      OptSaveChanges, OptSetDefaults, OptCancel};
    EXPECT_EQ(order, expected);
}

// The ids take in bars, radio buttons, a card back and push buttons, since each kind of widget
// would otherwise draw its focus in its own way or not at all.
TEST_F(OptionsAccessTest, EveryFocusedControlShowsAFrameAroundIt) {
    const QColor highlight = dialog->palette().color(QPalette::Highlight);
    const int ids[] = {OptDifficultyBar,     OptSoundOn,     OptTimeLimitOff, OptRedBar,
                       OptCardBackFirst + 4, OptChooseColor, OptCancel};
    for (int id : ids) {
        QWidget* widget = Widget(id);
        widget->setFocus(Qt::TabFocusReason);
        // Lets the focus change be handled, so that the frame has moved to this control before it
        // is read.
        QApplication::processEvents();
        const QRect frame = dialog->FocusFrame().Frame();
        // Containing the control without equalling it means that the frame reaches beyond it on at
        // least one side.
        EXPECT_TRUE(frame.contains(widget->geometry()) && frame != widget->geometry()) << id;
        // The whole dialog is grabbed, not the widget, because the frame lies outside the widget's
        // own area.
        const QImage shot = dialog->grab().toImage();
        // The frame's top edge and left edge, outside the control's own pixels.
        const QPoint top(widget->geometry().center().x(), frame.top());
        const QPoint left(frame.left(), widget->geometry().center().y());
        EXPECT_EQ(QColor(shot.pixel(top)), highlight) << id;
        EXPECT_EQ(QColor(shot.pixel(left)), highlight) << id;
    }
}

TEST_F(OptionsAccessTest, ControlsReadTheirLabelsAndTheValuesTheDialogShows) {
    // Qt sends accessibility updates only while accessibility is active, and no screen reader runs
    // here to switch it on.
    QAccessible::setActive(true);
    QWidget* bonus = Widget(OptBonusBar);
    // The name joins the label to the score shown beside the bar, so both must follow when the bar
    // moves.
    EXPECT_EQ(Read(bonus, QAccessible::Name), QStringLiteral("Bonus Score (70K-90K): 80000"));
    EXPECT_EQ(Read(bonus, QAccessible::Value), QStringLiteral("80000"));
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(bonus)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), 80000.0);
    bonus->setFocus();
    // One step of the bar is 10000 points, from 80000 to 90000; what is read is the score, not the
    // bar's position.
    QTest::keyClick(bonus, Qt::Key_Right);
    EXPECT_EQ(Read(bonus, QAccessible::Value), QStringLiteral("90000"));
    EXPECT_EQ(Read(bonus, QAccessible::Name), QStringLiteral("Bonus Score (70K-90K): 90000"));

    EXPECT_EQ(Read(Widget(OptRedBar), QAccessible::Name), QStringLiteral("Background R"));
    // The red that SetUp gave the model, read back from the bar.
    EXPECT_EQ(Read(Widget(OptRedBar), QAccessible::Value), QStringLiteral("120"));
    EXPECT_EQ(Read(Widget(OptSoundOn), QAccessible::Name), QStringLiteral("Sound Effects On"));
    // The dialog keeps the radio groups, and they still read as radio buttons.
    QAccessibleInterface* on = QAccessible::queryAccessibleInterface(Widget(OptSoundOn));
    QAccessibleInterface* off = QAccessible::queryAccessibleInterface(Widget(OptSoundOff));
    EXPECT_EQ(on->role(), QAccessible::RadioButton);
    EXPECT_TRUE(on->state().checked);
    EXPECT_FALSE(off->state().checked);
    // Presses the button as assistive technology does, without mouse or keys. The checks after it
    // show that the press reached the dialog's model and that the group moved its mark, not just
    // that one widget changed.
    off->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(model.IsDlgButtonChecked(OptSoundOn));
    EXPECT_TRUE(off->state().checked);
    EXPECT_EQ(Read(Widget(OptTimeLimitOff), QAccessible::Name), QStringLiteral("Time Limit Off"));
    EXPECT_EQ(Read(Widget(OptCardBackFirst + 1), QAccessible::Name), QStringLiteral("Card Back 2"));
}

// The list has one name for games and another for courses, so its accessible name has to follow
// the label when the mode changes instead of being fixed when the dialog is built.
TEST(SelectAccessTest, TheInitialsAndTheListAreNamedByTheirLabels) {
    QAccessible::setActive(true);
    QtHost host;
    CSelectDialog model(host);
    model.playerInitials = "ABC";
    model.Initialise();
    TemplateDialog dialog(model, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QWidget* list = WidgetOf(dialog, model, kSelectList);
    EXPECT_EQ(Read(WidgetOf(dialog, model, kSelectInitials), QAccessible::Name),
              QStringLiteral("Player"));
    EXPECT_EQ(Read(list, QAccessible::Name), QStringLiteral("Game Select"));
    // Switches the list from games to courses.
    QTest::mouseClick(static_cast<QAbstractButton*>(WidgetOf(dialog, model, kSelectChallenge)),
                      Qt::LeftButton);
    EXPECT_EQ(Read(list, QAccessible::Name), QStringLiteral("Course Select"));
    // The value is the list's current row; the test picks none, so the switch itself has selected
    // this course.
    EXPECT_EQ(Read(list, QAccessible::Value), QStringLiteral("Pipsquare-3"));
}

}  // namespace
