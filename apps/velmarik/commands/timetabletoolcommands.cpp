#include "apps/velmarik/commands/timetabletoolcommands.h"

#include <QMenu>

#include "apps/velmarik/mainwindow.h"

namespace velmarik {

void TimetableToolCommands::Install() {
    // Listed so that users find them, disabled until their dialogs exist.
    QMenu* train = window_.Menu(EditorMenu::Train);
    window_.AddUnavailable(train, "時刻の一括変更...");
    window_.AddUnavailable(train, "列車の並べ替え...");
    window_.AddUnavailable(train, "駅での列車の並べ替え...");
    window_.AddUnavailable(train, "パターンダイヤ...");
    window_.AddUnavailable(train, "列車番号の自動設定...");
    window_.AddUnavailable(train, "CSV取込...");
    window_.AddUnavailable(train, "列車本数の集計...");
}

}  // namespace velmarik
