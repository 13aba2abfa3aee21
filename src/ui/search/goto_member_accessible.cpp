#include "ui/search/goto_member_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/common/line_list_accessible.h"

void GoToMemberListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // QListView's own would tell a reader that the row took the focus; the field keeps it.
    QAbstractItemView::currentChanged(current, previous);
    if (!current.isValid() || !AccessibleEventsHeard()) return;
    QAccessibleEvent event(this, QAccessible::ActiveDescendantChanged);
    event.setChild(current.row());
    SendAccessibleEvent(&event);
}

void GoToMemberListView::selectionChanged(const QItemSelection& selected,
                                          const QItemSelection& deselected) {
    // The selection is the current row; a reader hears of it through the notice.
    QAbstractItemView::selectionChanged(selected, deselected);
}

// A window of its own that is never shown: a reader then speaks the phrase alone, without the
// dialog's name and labels it would put before a notice inside the dialog.
GoToMemberNotice::GoToMemberNotice(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("Notice"));
}

void GoToMemberNotice::Say(const QString& phrase) {
    phrase_ = phrase;
    if (phrase.isEmpty() || !AccessibleEventsHeard()) return;
    QAccessibleEvent event(this, QAccessible::ObjectShow);
    SendAccessibleEvent(&event);
}

namespace {

class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(GoToMemberNotice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name) return static_cast<GoToMemberNotice*>(widget())->phrase();
        return {};
    }
};

QAccessibleInterface* GoToMemberFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    if (className == QLatin1String("GoToMemberNotice"))
        return new NoticeAccessible(static_cast<GoToMemberNotice*>(object));
    if (className == QLatin1String("TGoToMemberForm"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    return nullptr;
}

}  // namespace

void InstallGoToMemberAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(GoToMemberFactory);
        return true;
    }();
    (void)installed;
}
