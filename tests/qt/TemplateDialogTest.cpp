// The generic dialog renderer: every control kind from a template, widgets following the
// model, the user's acts reaching the model without echoes, and the dialog's end.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "dialogs/HelpDialogs.h"
#include "hosts/qt/DialogUnits.h"
#include "hosts/qt/ProgramIcon.h"
#include "hosts/qt/QtHost.h"
#include "hosts/qt/TemplateDialog.h"
#include "platform/Bitmap.h"
#include "platform/Dialog.h"
#include "tests/qt/ModalDriver.h"

namespace {

// Checks that TemplateDialog shows a CDialog model as Qt widgets and keeps the two in step in both
// directions. EveryKind lays out a template, and EveryKindDialog fills it, records the
// notifications that reach it and answers some of them. Tests address widgets by their index in
// the template's control list, but the model's controls by id. The fixture initialises the model
// before it builds the dialog, since the widgets take their starting state from it. Further tests
// run the dialog in its modal loop and check the icon pictures.
enum : int {
    IdName = 10,
    IdRight = 11,
    IdOne = 12,
    IdTwo = 13,
    IdCheck = 14,
    IdList = 15,
    IdBar = 16,
    IdGroup = 17,
};
// The fixture writes its picture as pictures/901.bmp, so the number and that file name must change
// together.
constexpr int kPictureId = 901;

// The position and size are in dialog units, which the renderer turns into pixels by the dialog's
// font.
ControlTemplate Make(int id, ControlKind kind, std::string text, int x, int y, int w, int h) {
    ControlTemplate c;
    c.id = id;
    c.kind = kind;
    c.text = std::move(text);
    c.x = x, c.y = y, c.w = w, c.h = h;
    return c;
}

// One control of every kind.
DialogTemplate EveryKind() {
    DialogTemplate t;
    t.id = 900;
    t.caption = "Every Kind";
    t.width = 200;
    t.height = 120;
    using K = ControlKind;
    // The order matters: tests find widgets by index, from 0 for the group box to 12 for Cancel,
    // so a control put in the middle shifts every later index. The "&Name:" label must also stay
    // directly before the edit it leads to.
    t.controls = {
        Make(IdGroup, K::GroupBox, "Group", 4, 4, 120, 60),
        Make(IDC_STATIC, K::StaticLeft, "&Name:", 10, 14, 30, 8),
        Make(IdName, K::Edit, "", 42, 12, 60, 12),
        Make(IDC_STATIC, K::StaticCenter, "Centred && wrapped", 10, 28, 50, 16),
        Make(IdRight, K::StaticRight, "off", 62, 28, 40, 8),
        Make(IdOne, K::RadioButton, "One", 10, 46, 40, 10),
        Make(IdTwo, K::RadioButton, "Two", 52, 46, 40, 10),
        Make(IdCheck, K::CheckBox, "Check", 130, 10, 60, 10),
        Make(IdList, K::DropDownList, "", 130, 24, 60, 60),
        Make(IdBar, K::HScrollBar, "", 10, 70, 120, 10),
        Make(IDC_STATIC, K::Picture, "", 140, 70, 20, 20),
        Make(IDOK, K::DefPushButton, "OK", 40, 100, 50, 14),
        Make(IDCANCEL, K::PushButton, "Cancel", 100, 100, 50, 14),
    };
    // Index 5 is "One", which opens the radio group. The mark on index 7, the check box, closes
    // that group, so it holds just "One" and "Two".
    t.controls[5].groupStart = true;
    t.controls[7].groupStart = true;
    t.controls[10].pictureId = kPictureId;
    return t;
}

// The defaulted comparison lets whole vectors of notifications be compared, which checks their
// number and order too.
struct Notification {
    int id, code;
    friend bool operator==(const Notification&, const Notification&) = default;
};

// A model that records what reaches it and answers some acts as a real dialog would.
class EveryKindDialog : public CDialog {
public:
    EveryKindDialog() : CDialog(EveryKind()) {}

    std::vector<Notification> commands;
    std::vector<int> scrollCodes;

protected:
    // Sets the state the tests start from: at most 3 characters in the edit, "Green" chosen, the
    // scroll bar at 3 of 0 to 10, and "One" checked.
    bool OnInitDialog() override {
        LimitText(IdName, 3);
        for (const char* item : {"Red", "Green", "Blue"}) AddString(IdList, item);
        SetCurSel(IdList, 1);
        SetScrollRange(IdBar, 0, 10);
        SetScrollPos(IdBar, 3);
        CheckRadioButton(IdOne, IdTwo, IdOne);
        return true;
    }
    void OnCommand(int id, int code) override {
        commands.push_back({id, code});
        if (id == IdCheck) {
            // The model's check state has already changed when the notification arrives, so this
            // reads the state after the click.
            const bool on = IsDlgButtonChecked(IdCheck);
            SetDlgItemText(IdRight, on ? "on" : "off");
            EnableControl(IdTwo, !on);
        }
    }
    // Moves right by a line and to the thumb's place; a line left is refused.
    void OnHScroll(int code, int pos, int id) override {
        // Every code is recorded, including those that move nothing, such as SB_LINELEFT and
        // SB_ENDSCROLL.
        scrollCodes.push_back(code);
        if (code == SB_LINERIGHT) SetScrollPos(id, GetScrollPos(id) + 1);
        // Takes the position sent with the code, whereas a line step works from the model's own
        // position.
        if (code == SB_THUMBPOSITION) SetScrollPos(id, pos);
    }
};

class TemplateDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Picture controls read pictures/<id>.bmp of the current directory.
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        QDir().mkdir(QStringLiteral("pictures"));
        // The path is relative, so this has to follow the change of directory. The picture is 8 by
        // 6 so that the placement test can tell its size from the template's 20 by 20 units.
        ASSERT_TRUE(WriteBmp("pictures/901.bmp", Surface(8, 6, RGB(200, 0, 0))));
        model.Initialise();
        dialog = std::make_unique<TemplateDialog>(model, nullptr);
        dialog->show();
    }
    void TearDown() override {
        // The dialog goes before the model it was built on.
        dialog.reset();
        QDir::setCurrent(previous);
    }

    template <typename Widget>
    Widget* At(std::size_t index) {
        // Gives null if the widget is of another class. Callers use the result unchecked, so the
        // index and the type they ask for must agree.
        return qobject_cast<Widget*>(dialog->ControlWidget(index));
    }

    QTemporaryDir folder;
    QString previous;
    EveryKindDialog model;
    std::unique_ptr<TemplateDialog> dialog;
};

TEST_F(TemplateDialogTest, BuildsAWidgetOfTheRightKindForEveryControl) {
    // Class names in template order. The name reported is that of the most derived class with
    // Q_OBJECT, so a widget subclass that declares the macro would not match.
    const std::vector<const char*> expected = {
        "QGroupBox",    "QLabel",       "QLineEdit",  "QLabel",    "QLabel",
        "QRadioButton", "QRadioButton", "QCheckBox",  "QComboBox", "QScrollBar",
        "QLabel",       "QPushButton",  "QPushButton"};
    const auto& controls = model.Template().controls;
    // Stops the test here on a mismatch, so the loop cannot read past the expected names.
    ASSERT_EQ(controls.size(), expected.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_STREQ(dialog->ControlWidget(i)->metaObject()->className(), expected[i]) << i;
    }
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Every Kind"));
}

TEST_F(TemplateDialogTest, PlacesControlsByTheDialogFontsBaseUnits) {
    // The expected places are worked out from the units the dialog itself reports, so the test
    // does not depend on one font's measurements.
    const BaseUnits units = dialog->Units();
    ASSERT_GT(units.x, 0);
    ASSERT_GT(units.y, 0);
    EXPECT_EQ(dialog->size(),
              QSize(DialogUnitsToPixelsX(200, units), DialogUnitsToPixelsY(120, units)));
    const auto& controls = model.Template().controls;
    // Samples the group box, the edit, a radio button, the scroll bar and OK. The picture and the
    // drop-down list are left out because their size does not follow the template.
    for (std::size_t i : {0u, 2u, 5u, 9u, 11u}) {
        const ControlTemplate& c = controls[i];
        EXPECT_EQ(dialog->ControlWidget(i)->geometry(),
                  DialogRectToPixels(c.x, c.y, c.w, c.h, units))
            << i;
    }
    // A picture control takes its picture's size; a drop-down list its closed height.
    EXPECT_EQ(dialog->ControlWidget(10)->size(), QSize(8, 6));
    // The template's height of 60 units for a drop-down list includes its opened part.
    EXPECT_LT(dialog->ControlWidget(8)->height(), DialogUnitsToPixelsY(60, units));
}

TEST_F(TemplateDialogTest, StartsFromTheInitialisedModel) {
    EXPECT_EQ(At<QLineEdit>(2)->maxLength(), 3);
    EXPECT_EQ(At<QComboBox>(8)->count(), 3);
    EXPECT_EQ(At<QComboBox>(8)->currentText(), QStringLiteral("Green"));
    EXPECT_EQ(At<QScrollBar>(9)->maximum(), 10);
    EXPECT_EQ(At<QScrollBar>(9)->value(), 3);
    EXPECT_TRUE(At<QRadioButton>(5)->isChecked());
    EXPECT_FALSE(At<QRadioButton>(6)->isChecked());
    EXPECT_TRUE(At<QPushButton>(11)->isDefault());
    EXPECT_EQ(At<QLabel>(1)->buddy(), dialog->ControlWidget(2));  // "&Name:" leads to the edit
    // A doubled ampersand stands for a literal one, where a single one marks the shortcut letter.
    EXPECT_EQ(At<QLabel>(3)->text(), QStringLiteral("Centred & wrapped"));
    EXPECT_TRUE(At<QLabel>(3)->wordWrap());
    EXPECT_TRUE(At<QLabel>(4)->alignment() & Qt::AlignRight);
    // Building and showing the dialog set the widgets' values, and none of that may reach the
    // model as if the user had done it.
    EXPECT_TRUE(model.commands.empty());
}

TEST_F(TemplateDialogTest, WidgetsFollowTheModelsChangesWithoutEchoes) {
    model.SetDlgItemText(IdRight, "changed");
    model.EnableControl(IdOne, false);
    model.CheckDlgButton(IdCheck, true);
    model.SetCurSel(IdList, 2);
    model.SetScrollPos(IdBar, 7);
    // Emptying the list drops the earlier choice of index 2, so the new single entry has to be
    // chosen by its own index, 0.
    model.ResetContent(IdList);
    model.AddString(IdList, "Only");
    model.SetCurSel(IdList, 0);
    EXPECT_EQ(At<QLabel>(4)->text(), QStringLiteral("changed"));
    EXPECT_FALSE(dialog->ControlWidget(5)->isEnabled());
    EXPECT_TRUE(At<QCheckBox>(7)->isChecked());
    EXPECT_EQ(At<QScrollBar>(9)->value(), 7);
    EXPECT_EQ(At<QComboBox>(8)->count(), 1);
    EXPECT_EQ(At<QComboBox>(8)->currentText(), QStringLiteral("Only"));
    // An edit's own change notification is the model's, not the user's.
    model.SetDlgItemText(IdName, "ab");
    EXPECT_EQ(At<QLineEdit>(2)->text(), QStringLiteral("ab"));
    // One change of text gives one notification, though it sets two characters. A second would
    // mean that the widget's update had come back as typing.
    EXPECT_EQ(model.commands, (std::vector<Notification>{{IdName, EN_CHANGE}}));
    EXPECT_TRUE(model.scrollCodes.empty());
}

TEST_F(TemplateDialogTest, AClickReachesTheModelWhoseAnswerReachesTheWidgets) {
    QTest::mouseClick(At<QCheckBox>(7), Qt::LeftButton);
    // The click sends one command. The model answers it by setting the right-hand label to "on"
    // and disabling "Two", at index 6.
    EXPECT_EQ(model.commands, (std::vector<Notification>{{IdCheck, BN_CLICKED}}));
    EXPECT_TRUE(model.IsDlgButtonChecked(IdCheck));
    EXPECT_EQ(At<QLabel>(4)->text(), QStringLiteral("on"));
    EXPECT_FALSE(dialog->ControlWidget(6)->isEnabled());
}

TEST_F(TemplateDialogTest, RadioButtonsFollowTheTemplatesGroups) {
    QTest::mouseClick(At<QRadioButton>(6), Qt::LeftButton);
    EXPECT_TRUE(At<QRadioButton>(6)->isChecked());
    EXPECT_FALSE(At<QRadioButton>(5)->isChecked());
    // Clicking the checked one leaves it checked, and the check box of the next group alone.
    QTest::mouseClick(At<QRadioButton>(6), Qt::LeftButton);
    EXPECT_TRUE(At<QRadioButton>(6)->isChecked());
    EXPECT_TRUE(model.IsDlgButtonChecked(IdTwo));
    EXPECT_FALSE(At<QCheckBox>(7)->isChecked());
}

TEST_F(TemplateDialogTest, TypingIsLimitedAndReachesTheModel) {
    QTest::keyClicks(At<QLineEdit>(2), QStringLiteral("abcd"));
    EXPECT_EQ(model.GetDlgItemText(IdName), "abc");
    // Three notifications for four keys: the limit of 3 refuses the "d", which changes nothing and
    // so reports nothing.
    EXPECT_EQ(model.commands, (std::vector<Notification>(3, {IdName, EN_CHANGE})));
}

TEST_F(TemplateDialogTest, ChoosingAnEntryReachesTheModel) {
    QComboBox* list = At<QComboBox>(8);
    list->setFocus();
    // The list starts at index 1, so one step down chooses index 2, "Blue", without the list being
    // opened.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(model.GetCurSel(IdList), 2);
    EXPECT_EQ(model.commands, (std::vector<Notification>{{IdList, CBN_SELCHANGE}}));
}

TEST_F(TemplateDialogTest, TheScrollBarsThumbIsWhereTheModelPutsIt) {
    QScrollBar* bar = At<QScrollBar>(9);
    // Three pixels in from either end lands on the arrow button rather than on the track.
    const QPoint rightArrow(bar->width() - 3, bar->height() / 2);
    const QPoint leftArrow(3, bar->height() / 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, rightArrow);
    EXPECT_EQ(model.scrollCodes, (std::vector<int>{SB_LINERIGHT, SB_ENDSCROLL}));
    EXPECT_EQ(bar->value(), 4);
    // The model records SB_LINELEFT but keeps its position, so the bar has to stay at 4 and not
    // step to 3 by itself.
    QTest::mouseClick(bar, Qt::LeftButton, {}, leftArrow);  // refused by the model
    EXPECT_EQ(model.scrollCodes,
              (std::vector<int>{SB_LINERIGHT, SB_ENDSCROLL, SB_LINELEFT, SB_ENDSCROLL}));
    EXPECT_EQ(bar->value(), 4);
    // A QScrollBar's slider position can differ from its value while it is being moved, so the
    // drawn thumb is checked as well.
    EXPECT_EQ(bar->sliderPosition(), 4);
}

TEST_F(TemplateDialogTest, TheScrollBarTakesTheKeyboardAndTheWheel) {
    QScrollBar* bar = At<QScrollBar>(9);
    EXPECT_TRUE(bar->focusPolicy() & Qt::TabFocus);
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(model.scrollCodes, (std::vector<int>{SB_LINERIGHT, SB_ENDSCROLL}));
    EXPECT_EQ(bar->value(), 4);
    QTest::keyClick(bar, Qt::Key_End);
    // Only SB_THUMBPOSITION lets this model jump, so End must arrive with the position 10, and
    // Home below with 0.
    EXPECT_EQ(model.GetScrollPos(IdBar), 10);
    QTest::keyClick(bar, Qt::Key_Home);
    EXPECT_EQ(model.GetScrollPos(IdBar), 0);
    EXPECT_EQ(bar->value(), 0);

    // Drops the codes left by End and Home, so that only the wheel's are compared below.
    model.scrollCodes.clear();
    // An angle of -120 is one notch towards the user. It counts as one line right, which takes the
    // bar from 0 to 1.
    QWheelEvent down(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &down);
    EXPECT_EQ(model.scrollCodes, (std::vector<int>{SB_LINERIGHT, SB_ENDSCROLL}));
    EXPECT_EQ(bar->value(), 1);
}

TEST_F(TemplateDialogTest, ARadioGroupIsOneTabStopAndTheArrowsChooseInIt) {
    QRadioButton* one = At<QRadioButton>(5);
    QRadioButton* two = At<QRadioButton>(6);
    EXPECT_TRUE(one->focusPolicy() & Qt::TabFocus);  // the checked one
    // Tab reaches the group through its checked button alone, so this has to move along whenever
    // the choice does.
    EXPECT_FALSE(two->focusPolicy() & Qt::TabFocus);
    one->setFocus();
    QTest::keyClick(one, Qt::Key_Down);
    EXPECT_TRUE(model.IsDlgButtonChecked(IdTwo));
    EXPECT_TRUE(two->isChecked());
    EXPECT_FALSE(one->isChecked());
    EXPECT_TRUE(two->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(one->focusPolicy() & Qt::TabFocus);
    // "Two" is the last of its group, so Down wraps round to "One" and does not go on to the check
    // box.
    QTest::keyClick(two, Qt::Key_Down);  // round to the first again
    EXPECT_TRUE(model.IsDlgButtonChecked(IdOne));
}

// Ways of ending the dialog and the result each gives.
struct EndCase {
    // Also names the generated test, so it may hold only letters, digits and underscores.
    const char* name;
    std::function<void(TemplateDialog*)> act;
    int result;
};

class DoModalTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(DoModalTest, RunsUntilTheModelEndsAndReturnsItsResult) {
    QtHost host;
    EveryKindDialog model;
    bool wasInitialised = false;
    // Has to be arranged before DoModal, which does not return until the dialog ends. The timer
    // fires inside the modal loop, while the locals captured by reference are still alive.
    WhenModalOpens<TemplateDialog>([&](TemplateDialog* dialog) {
        // The test never calls Initialise itself, so three entries in the list show that DoModal
        // did so before the window opened.
        wasInitialised = model.GetCount(IdList) == 3;
        GetParam().act(dialog);
    });
    EXPECT_EQ(host.DoModal(model), GetParam().result);
    EXPECT_TRUE(model.IsEnded());
    EXPECT_TRUE(wasInitialised);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, DoModalTest,
    ::testing::Values(
        EndCase{"Enter", [](TemplateDialog* d) { QTest::keyClick(d, Qt::Key_Return); }, IDOK},
        EndCase{"Escape", [](TemplateDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, IDCANCEL},
        EndCase{"CloseBox", [](TemplateDialog* d) { d->close(); }, IDCANCEL},
        EndCase{"CancelButton",
                [](TemplateDialog* d) {
                    // Index 12 is the Cancel button in the template's order.
                    QTest::mouseClick(qobject_cast<QPushButton*>(d->ControlWidget(12)),
                                      Qt::LeftButton);
                },
                IDCANCEL}),
    [](const auto& param) { return std::string(param.param.name); });

// The About box of the built game folder: the program icon, picture 128, at its top left,
// drawn over the dialog's own colour where the icon has no tile.
TEST(AboutBox, ShowsTheProgramIconAtItsTopLeft) {
    const QString previous = QDir::currentPath();
    // The pictures are read relative to the current directory, so it is the game folder while the
    // dialog is built and shown, and is put back before the checks.
    QDir::setCurrent(QString::fromLocal8Bit(qgetenv("PIPSQUARE_GAME_DIR")));
    CAboutDlg model;
    model.Initialise();
    TemplateDialog dialog(model, nullptr);
    dialog.show();
    QDir::setCurrent(previous);

    auto* icon = qobject_cast<QLabel*>(dialog.ControlWidget(0));
    ASSERT_NE(icon, nullptr);
    // The picture is examined as the label holds it, before it is drawn over the dialog, so its
    // transparency can still be read.
    const QImage shown = icon->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(32, 32));
    const QRect place = icon->geometry();
    EXPECT_LT(place.right(), dialog.ControlWidget(1)->geometry().left());
    EXPECT_LT(place.top(), dialog.height() / 4);
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);  // outside the rounded tile
    EXPECT_EQ(qAlpha(shown.pixel(16, 16)), 255);
    // Masks off the alpha byte, so this asks for a colour other than black in the middle of the
    // icon.
    EXPECT_NE(shown.pixel(16, 16) & 0xFFFFFFu, 0u);
}

// The windows' icon: every size a launcher or a panel asks for, none of them enlarged.
TEST(ProgramIconTest, HasEverySizeTheDesktopAsksFor) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromLocal8Bit(qgetenv("PIPSQUARE_GAME_DIR")));
    const QIcon icon = ProgramIcon();
    QDir::setCurrent(previous);
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        // Asks for the size among the icon's own pictures, since a pixmap of that size could also
        // have been reduced from a larger one.
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        const QImage image = icon.pixmap(size).toImage();
        // QIcon does not enlarge a picture to meet a request, so a missing large size would come
        // back smaller here.
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;  // outside the rounded tile
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
    }
}

}  // namespace
