#include "apps/velmarik/commands/analysiscommands.h"

#include <QMenu>

#include "apps/velmarik/mainwindow.h"

namespace velmarik {

void AnalysisCommands::Install() {
    // Listed so that users find them, disabled until their dialogs exist.
    QMenu* analysis = window_.Menu(EditorMenu::Analysis);
    window_.AddUnavailable(analysis, "列車交差分析...");
    window_.AddUnavailable(analysis, "停車時間分析...");
    window_.AddUnavailable(analysis, "優等列車分析...");
    window_.AddUnavailable(analysis, "乗車機会分析...");
    window_.AddUnavailable(analysis, "混雑時間分析...");
    window_.AddUnavailable(analysis, "総合分析...");
}

}  // namespace velmarik
