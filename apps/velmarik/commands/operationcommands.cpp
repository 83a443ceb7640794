#include "apps/velmarik/commands/operationcommands.h"

#include <QMenu>

#include "apps/velmarik/mainwindow.h"

namespace velmarik {

void OperationCommands::Install() {
    // Listed so that users find them, disabled until their dialogs exist.
    QMenu* settings = window_.Menu(EditorMenu::Settings);
    window_.AddUnavailable(settings, "自動列車設定...");
    window_.AddUnavailable(settings, "線区設定...");
    window_.AddUnavailable(settings, "車両運用の一覧...");
    window_.AddUnavailable(settings, "分割/併合状況...");
    QMenu* train = window_.Menu(EditorMenu::Train);
    window_.AddUnavailable(train, "自動列車の追加...");
}

}  // namespace velmarik
