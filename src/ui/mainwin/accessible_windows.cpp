#include "ui/mainwin/accessible_windows.h"

#include <algorithm>

#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

#include "ui/common/line_list_accessible.h"
#include "ui/common/menu_entry_accessible.h"
#include "ui/viewer/file_lines_accessible.h"

namespace {

// Asked for a class only after every class derived from it has found no interface: a plain
// QWidget that is a top-level window of its own (not a dialog, a popup or a tool tip) is a
// window, named by its title.
QAccessibleInterface* WindowFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow() || widget->windowType() != Qt::Window) return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

// A message box is read as a dialog whose description is its whole text, every line shown in
// the order it stands (the path of the Load error box too, a selectable label a reader passes
// over as text of its own, and Tab does not reach it).
class MessageBoxAccessible : public QAccessibleWidget {
public:
    explicit MessageBoxAccessible(QWidget* box) : QAccessibleWidget(box, QAccessible::Dialog) {}

    QString text(QAccessible::Text type) const override {
        if (type != QAccessible::Description) return QAccessibleWidget::text(type);
        QList<QLabel*> labels = widget()->findChildren<QLabel*>();
        std::stable_sort(labels.begin(), labels.end(),
                         [](const QLabel* a, const QLabel* b) { return a->y() < b->y(); });
        QStringList lines;
        for (const QLabel* label : labels)
            if (!label->isHidden() && !label->text().trimmed().isEmpty())
                lines << label->text().simplified();
        return lines.join(QLatin1Char(' '));
    }
};

QAccessibleInterface* MessageBoxFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("MessageBoxForm") || !object || !object->isWidgetType())
        return nullptr;
    return new MessageBoxAccessible(static_cast<QWidget*>(object));
}

}  // namespace

void InstallAccessibleInterfaces() {
    static const bool installed = [] {
        InstallLineListAccessibility();
        InstallFileLinesAccessibility();
        InstallMenuEntryAccessibility();
        QAccessible::installFactory(WindowFactory);
        QAccessible::installFactory(MessageBoxFactory);
        return true;
    }();
    (void)installed;
}
