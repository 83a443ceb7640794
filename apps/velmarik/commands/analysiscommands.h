// The analyses: the 分析 menu, the diagram menu's crossing analysis of the selected trains, and
// the live crossing findings panel of the 表示 menu. Analyses only read the diagram; the total
// analysis runs off the user-interface thread on a snapshot while its progress window keeps the
// diagram from being edited.
#pragma once

#include <vector>

#include "apps/velmarik/commands/commandgroup.h"

class QAction;

namespace velmarik {

class IAnalysisRunner;
class LiveConflictPanel;

class AnalysisCommands : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
    ~AnalysisCommands() override;
    void Install() override;
    void UpdateMenus() override;

    void TotalAnalysis();
    LiveConflictPanel* Panel() const { return panel_; }

private:
    std::vector<QAction*> actions_;
    LiveConflictPanel* panel_ = nullptr;
};

}  // namespace velmarik
