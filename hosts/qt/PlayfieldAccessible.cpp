// The client area's accessible interface and its status child.
#include "hosts/qt/PlayfieldAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include "hosts/qt/ClientArea.h"

namespace {

// The status the playfield says in place of its focused object's name, until the focus moves.
constexpr const char* kSpoken = "pipsquareSpokenStatus";

QString Status(ClientArea* area) {
    return QString::fromStdString(area->Focus().Status());
}

class StatusAccessible : public QAccessibleInterface {
public:
    explicit StatusAccessible(ClientArea* area) : area_(area) {}

    bool isValid() const override { return !area_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return area_ ? area_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(area_.data());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!area_ || (t != QAccessible::Name && t != QAccessible::Value)) return {};
        return Status(area_);
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    // Where the playfield shows the score and the time.
    QRect rect() const override {
        if (!area_) return {};
        return QRect(area_->mapToGlobal(area_->Shown().topLeft()), area_->Shown().size());
    }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = area_.isNull() || !area_->isVisible();
        return s;
    }

private:
    QPointer<ClientArea> area_;
};

class PlayfieldAccessible : public QAccessibleWidget {
public:
    explicit PlayfieldAccessible(ClientArea* area)
        : QAccessibleWidget(area, QAccessible::Canvas), area_(area) {}

    QString text(QAccessible::Text t) const override {
        const std::optional<FocusTarget> focused = area_->Focus().Focused();
        switch (t) {
            case QAccessible::Name:
                if (const QString spoken = area_->property(kSpoken).toString(); !spoken.isEmpty()) {
                    return spoken;
                }
                return focused ? QString::fromStdString(focused->name)
                               : QStringLiteral("Playfield");
            case QAccessible::Description:
                return focused ? QString::fromStdString(focused->description) : QString();
            default:
                return QAccessibleWidget::text(t);
        }
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        if (index != 0) return nullptr;
        if (statusId_ == 0) {
            statusId_ = QAccessible::registerAccessibleInterface(new StatusAccessible(area_));
        }
        return QAccessible::accessibleInterface(statusId_);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->role() == QAccessible::StatusBar ? 0 : -1;
    }

private:
    ClientArea* area_;
    mutable QAccessible::Id statusId_ = 0;
};

QAccessibleInterface* MakeInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("ClientArea")) {
        if (auto* area = qobject_cast<ClientArea*>(object)) return new PlayfieldAccessible(area);
    }
    return nullptr;
}

}  // namespace

void InstallPlayfieldAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(MakeInterface);
        return true;
    }();
    (void)installed;
}

void AnnouncePlayfieldFocus(ClientArea* area) {
    area->setProperty(kSpoken, QString());
    if (!QAccessible::isActive()) return;
    QAccessibleEvent focus(area, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    QAccessibleEvent name(area, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
}

void AnnounceStatus(ClientArea* area) {
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* playfield = QAccessible::queryAccessibleInterface(area);
    QAccessibleInterface* status = playfield != nullptr ? playfield->child(0) : nullptr;
    if (status == nullptr) return;
    QAccessibleEvent name(status, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    QAccessibleValueChangeEvent value(status, Status(area));
    QAccessible::updateAccessibility(&value);
}

void SpeakStatus(ClientArea* area) {
    area->setProperty(kSpoken, Status(area));
    AnnounceStatus(area);
    if (!QAccessible::isActive()) return;
    QAccessibleEvent name(area, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
}
