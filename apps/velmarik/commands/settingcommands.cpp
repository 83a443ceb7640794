#include "apps/velmarik/commands/settingcommands.h"

#include <QMenu>

#include "apps/velmarik/mainwindow.h"

namespace velmarik {

void SettingCommands::Install() {
    // Listed so that users find them, disabled until their dialogs exist.
    QMenu* settings = window_.Menu(EditorMenu::Settings);
    window_.AddUnavailable(settings, "列車種別の設定...");
    window_.AddUnavailable(settings, "ダイヤグラム設定...");
    window_.AddUnavailable(settings, "時刻表設定...");
    QMenu* train = window_.Menu(EditorMenu::Train);
    window_.AddUnavailable(train, "列車情報の変更...");
    window_.AddUnavailable(train, "直通設定...");
}

}  // namespace velmarik
