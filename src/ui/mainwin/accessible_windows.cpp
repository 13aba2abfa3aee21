#include "ui/mainwin/accessible_windows.h"

#include <QAccessibleWidget>
#include <QWidget>

#include "ui/common/line_list_accessible.h"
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

}  // namespace

void InstallAccessibleInterfaces() {
    static const bool installed = [] {
        InstallLineListAccessibility();
        InstallFileLinesAccessibility();
        QAccessible::installFactory(WindowFactory);
        return true;
    }();
    (void)installed;
}
