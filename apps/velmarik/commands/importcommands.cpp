/*
 * Replaces the open diagram with one imported from GTFS or OuDia data, and writes the diagram out
 * in the OuDiaSecond format. Both imports pass a function to Replace, which lets the document
 * session run it and then either refreshes the window and shows the report or leaves quietly. The
 * functions ask for their input themselves and return false for a cancelled dialog as well as for
 * a failed import. The export works directly on the core and ends in the same kind of report.
 */
#include "apps/velmarik/commands/importcommands.h"

#include <QAction>
#include <QDialog>
#include <QInputDialog>
#include <QMenu>
#include <functional>

#include "apps/velmarik/mainwindow.h"
#include "chartcore/dialogs/formgtfsimport.h"
#include "chartcore/exchange/gtfsimport.h"
#include "chartcore/exchange/oudiaexport.h"
#include "chartcore/exchange/oudiafile.h"
#include "chartcore/exchange/oudiaimport.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/documentsession.h"
#include "qt/qtports.h"

namespace velmarik {

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr const char* kImportCaption = "インポート";
constexpr const char* kExportCaption = "OuDiaSecond形式で書き出し";
constexpr const char* kOuDiaFilter = "OuDiaファイル(*.oud;*.oud2)|*.oud;*.oud2|すべてのファイル(*.*)|*.*";
constexpr const char* kOuDia2Filter = "OuDiaSecondファイル(*.oud2)|*.oud2|すべてのファイル(*.*)|*.*";

// The timetables (Dia) of an OuDia file, empty when it cannot be read (the import then says why).
std::vector<std::string> DiaNames(const std::string& path) {
    // This reading serves only the choice of a timetable; the import is given the path and not
    // this result.
    const oudia::ParseResult parsed = oudia::ParseFile(path);
    std::vector<std::string> names;
    if (!parsed.ok()) return names;
    if (const oudia::Node* rosen = parsed.root.Child("Rosen"))
        for (const oudia::Node* dia : rosen->Children("Dia")) names.push_back(dia->Get("DiaName"));
    return names;
}

// The default name of the export: the diagram's file with .oud2.
std::string ExportName(const std::string& fileName) {
    // "lines/east.dat" becomes "east.oud2", and a diagram without a file name takes the untitled
    // name. A leading dot is kept as part of the name.
    std::string name = fileName.empty() ? std::string(kUntitledName) : fileName;
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".oud2";
}

}  // namespace

void ImportCommands::Install() {
    QMenu* file = window_.Menu(EditorMenu::File);
    auto* imports = new QMenu(Q("インポート"), file);
    imports->setObjectName("menuImport");
    // The action is only created and connected here, not placed, because the imports go into the
    // submenu while the export goes through InsertIntoFileMenu.
    auto add = [this](QMenu* menu, const char* name, const char* text, void (ImportCommands::*command)()) {
        QAction* a = new QAction(Q(text), menu);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, command] { (this->*command)(); });
        return a;
    };
    imports->addAction(add(imports, "actionImportGtfs", "GTFS...", &ImportCommands::ImportGtfs));
    imports->addAction(add(imports, "actionImportOuDia", "OuDia/OuDiaSecond...", &ImportCommands::ImportOuDia));
    window_.InsertIntoFileMenu(imports->menuAction());
    export_ = add(file, "actionExportOuDia", "OuDiaSecond形式で書き出し...", &ImportCommands::ExportOuDia);
    window_.InsertIntoFileMenu(export_);
}

// An import needs no open diagram, so only the export follows the state. Install must have run
// before, as export_ is null until then.
void ImportCommands::UpdateMenus() { export_->setEnabled(window_.HasDiagram()); }

// The import fills the report through a reference to the local list, so it has to run inside
// ReplaceWith and not later. A false result skips the refresh and the report; the import itself
// must already have told the user about an error.
void ImportCommands::Replace(const std::function<bool(std::vector<std::string>& report)>& import) {
    std::vector<std::string> report;
    if (!window_.Session().ReplaceWith([&] { return import(report); })) {
        // The question may have saved the diagram before the import was cancelled.
        window_.UpdateMenus();
        return;
    }
    window_.AfterDiagramReplaced();
    ShowReport(kImportCaption, "インポートしました", report);
}

void ImportCommands::ShowReport(const std::string& caption, const std::string& heading,
                                const std::vector<std::string>& report) {
    // Each report line becomes a bullet on its own line under the heading; with an empty report
    // the heading stands alone.
    std::string text = heading;
    for (const std::string& line : report) text += "\n・" + line;
    window_.Messages().Show(text, caption, MessageButtons::OK, MessageIcon::Information);
}

void ImportCommands::ImportGtfs() {
    Replace([this](std::vector<std::string>& report) {
        FormGtfsImport form(&window_);
        if (form.exec() != QDialog::Accepted) return false;
        const GtfsImportResult r = GtfsImport::Import(form.FeedPath(), form.Options(), window_.Core());
        // The error is shown here because Replace cannot tell a failure from a cancelled dialog:
        // both reach it as false.
        if (!r.ok()) {
            window_.Messages().ShowError(r.error);
            return false;
        }
        // The counts come first, followed by the importer's own remarks in their order.
        report.push_back(std::to_string(r.lineCount) + " 路線、" + std::to_string(r.stationCount) + " 駅、下り " +
                         std::to_string(r.downTrains) + " 本、上り " + std::to_string(r.upTrains) + " 本");
        report.insert(report.end(), r.report.begin(), r.report.end());
        return true;
    });
}

void ImportCommands::ImportOuDia() {
    Replace([this](std::vector<std::string>& report) {
        const auto path = window_.Files().ChooseFileToOpen(kImportCaption, kOuDiaFilter);
        if (!path || path->empty()) return false;
        OuDiaImportOptions options;
        const std::vector<std::string> dias = DiaNames(*path);
        // The question is asked only when there is a real choice. With one timetable, or none
        // because the file could not be read, options.dia keeps its default and the importer
        // decides or reports the error.
        if (dias.size() > 1) {
            QStringList items;
            for (const std::string& d : dias) items << qt::ToQString(d);
            bool chosen = false;
            // The list is not editable, so the answer is one of the names offered; chosen tells a
            // cancelled dialog from an accepted one.
            const QString dia = QInputDialog::getItem(&window_, Q(kImportCaption), Q("取り込むダイヤ"), items, 0, false, &chosen);
            if (!chosen) return false;
            options.dia = qt::FromQString(dia);
        }
        const OuDiaImportResult r = OuDiaImport::ImportFile(*path, options, window_.Core());
        if (!r.ok()) {
            window_.Messages().ShowError(r.error);
            return false;
        }
        report.push_back("ダイヤ「" + r.diaName + "」: " + std::to_string(r.lineCount) + " 路線、" +
                         std::to_string(r.stationCount) + " 駅、下り " + std::to_string(r.downTrains) + " 本、上り " +
                         std::to_string(r.upTrains) + " 本");
        report.insert(report.end(), r.report.begin(), r.report.end());
        return true;
    });
}

void ImportCommands::ExportOuDia() {
    if (!window_.HasDiagram()) return;
    const auto path = window_.Files().ChooseFileToSave(kExportCaption, kOuDia2Filter,
                                                       ExportName(window_.Session().FileName()));
    if (!path || path->empty()) return;
    const OuDiaExportResult r = OuDiaExport::ExportFile(window_.Core(), *path);
    if (!r.ok()) {
        window_.Messages().ShowError("ファイルを書き出せませんでした\n" + *path + "\n" + r.error);
        return;
    }
    // Reached only after a successful write, so the remarks in the report concern a file that
    // exists.
    ShowReport(kExportCaption, "書き出しました: " + *path, r.report);
}

}  // namespace velmarik
