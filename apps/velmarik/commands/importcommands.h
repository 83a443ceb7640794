// The imports from other formats and the export to OuDiaSecond: ファイル → インポート → GTFS... and
// OuDia/OuDiaSecond..., and ファイル → OuDiaSecond形式で書き出し.... An import replaces the diagram
// as opening a file does; the imported diagram has no file yet and is modified.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "apps/velmarik/commands/commandgroup.h"

class QAction;

namespace velmarik {

class ImportCommands : public CommandGroup {
public:
    using CommandGroup::CommandGroup;
    void Install() override;
    void UpdateMenus() override;

    void ImportGtfs();
    void ImportOuDia();
    void ExportOuDia();

private:
    // After the unsaved-changes question, `import` fills the facade (false: the reason was shown
    // and the diagram is as it was); then the host duties of a new document and the report.
    void Replace(const std::function<bool(std::vector<std::string>& report)>& import);
    void ShowReport(const std::string& caption, const std::string& heading, const std::vector<std::string>& report);

    QAction* export_ = nullptr;
};

}  // namespace velmarik
