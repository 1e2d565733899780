// What a template dialog shows assistive technology and keyboard players beyond its widgets:
// a focus frame drawn around whichever control has the focus, scroll bars that read the
// value the dialog shows beside them, drop-down lists named by their labels and radio
// buttons read as such.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// Draws a frame around the focused control of its dialog, whatever the control's own style
// shows of its focus (a scroll bar or a radio button without a caption shows none).
class DialogFocusFrame : public QWidget {
    Q_OBJECT

public:
    explicit DialogFocusFrame(QWidget* dialog);
    // Where the frame is now in the dialog, empty when no control of it has the focus.
    QRect Frame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QWidget* focused);

    QPointer<QWidget> focused_;
};

// The value a dialog's scroll bar reads as, as the dialog shows it ("80000", not its thumb
// position); kept as a property of the bar and read by its accessible interface.
void SetShownValue(QWidget* scrollBar, const QString& value);
QString ShownValue(const QWidget* scrollBar);
// A dialog's drop-down list reads the name it is given, not its current entry, and its radio
// buttons read as radio buttons.
void MarkDialogControl(QWidget* control);
void InstallDialogAccessible();
