// velmarik: the desktop editor.
//   velmarik [FILE]                                   opens the editor, with the diagram given
//   velmarik --export OUT.{pdf,svg,png} FILE [--range START-END] [--paper a4|a3] [--size WxH]
//                                                     writes the diagram without a window
//   velmarik --help | --version
// Exit codes as velmarik-audit's: 0 done, 2 wrong arguments, 3 a file that cannot be read, 4 the
// output could not be written.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStatusBar>
#include <cstdio>
#include <cstring>
#include <memory>

#include "apps/velmarik/diagramexporter.h"
#include "apps/velmarik/japanesefont.h"
#include "apps/velmarik/mainwindow.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/diagramdrawing.h"
#include "editorcore/diagramexport.h"

#ifndef VELMARIK_VERSION
#define VELMARIK_VERSION "0.0.0"
#endif

namespace {

enum ExitCode { kExitOk = 0, kExitUsage = 2, kExitBadInput = 3, kExitWrite = 4 };

void Describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        "Velmarik: the editor of train diagrams and timetables.\n"
        "With --export the diagram of FILE is written to OUT (PDF, SVG or PNG by its suffix) without "
        "opening a window.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("FILE", "The diagram to open (or to export).", "[FILE]");
    parser.addOption({"export", "Writes the diagram of FILE to OUT (.pdf, .svg or .png) and exits.", "OUT"});
    parser.addOption({"range", "With --export: the hours START-END of the day (e.g. 6-10); the whole time range "
                               "of the diagram settings by default.", "START-END"});
    parser.addOption({"paper", "With --export to PDF: a4 or a3 (landscape; a4 by default).", "SIZE"});
    parser.addOption({"size", "With --export to PNG: the image size WIDTHxHEIGHT in pixels, or WIDTH alone; the "
                              "drawing's own size by default.", "WxH"});
}

// Whether the arguments ask only for the help, the version or an export: then no window is shown
// and no display is needed.
bool RunsWithoutWindow(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--")) break;
        for (const char* option : {"-h", "--help", "--help-all", "-?", "-v", "--version", "--export"})
            if (!std::strcmp(a, option)) return true;
        if (!std::strncmp(a, "--export=", 9)) return true;
    }
    return false;
}

int Usage(const QString& message) {
    std::fprintf(stderr, "velmarik: %s\nTry 'velmarik --help'.\n", message.toLocal8Bit().constData());
    return kExitUsage;
}

int Export(const QCommandLineParser& parser) {
    const QString out = parser.value("export");
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) return Usage("--export needs exactly one FILE");
    const QString format = velmarik::ExportFormat(out);
    if (format.isEmpty()) return Usage("--export: OUT must end in .pdf, .svg or .png: " + out);
    velmarik::DiagramExportOptions options;
    if (parser.isSet("paper")) {
        const QString paper = parser.value("paper").toLower();
        if (paper != "a4" && paper != "a3") return Usage("--paper: a4 or a3: " + parser.value("paper"));
        options.paper = paper == "a3" ? QPageSize::A3 : QPageSize::A4;
    }
    if (parser.isSet("size")) {
        const QStringList parts = parser.value("size").toLower().split('x');
        bool okW = false, okH = parts.size() == 1;
        options.width = parts.value(0).toInt(&okW);
        if (parts.size() == 2) options.height = parts.value(1).toInt(&okH);
        if (!okW || !okH || parts.size() > 2 || options.width <= 0 || (parts.size() == 2 && options.height <= 0))
            return Usage("--size: WIDTHxHEIGHT or WIDTH in pixels: " + parser.value("size"));
    }

    velmarik::ChartCoreInterface core;  // silent ports: the reason goes to the terminal
    const std::string file = files.front().toStdString();
    if (!core.OnOpenFile(file)) {
        std::fprintf(stderr, "velmarik: %s\n", core.LastDocumentError().Describe().c_str());
        return kExitBadInput;
    }
    velmarik::DiagramDrawing drawing(core);
    drawing.Rebuild();
    options.region = velmarik::diagramexport::WholeRegion(drawing);
    if (parser.isSet("range")) {
        std::string error;
        const auto hours = velmarik::diagramexport::ParseHourRange(parser.value("range").toStdString(), error);
        const auto region = hours ? velmarik::diagramexport::HourRegion(drawing, core, *hours, error) : std::nullopt;
        if (!region) return Usage("--range: " + QString::fromStdString(error));
        options.region = *region;
    }
    options.title = QString::fromStdString(velmarik::diagramexport::Title(file, core));
    QString error;
    if (!velmarik::ExportDiagram(drawing, out, options, error)) {
        std::fprintf(stderr, "velmarik: %s\n", error.toLocal8Bit().constData());
        return kExitWrite;
    }
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    // The help and the version need no display at all; an export draws on the offscreen platform.
    std::unique_ptr<QCoreApplication> app;
    const bool windowless = RunsWithoutWindow(argc, argv);
    if (windowless) {
        bool exporting = false;
        for (int i = 1; i < argc; ++i)
            exporting = exporting || !std::strcmp(argv[i], "--export") || !std::strncmp(argv[i], "--export=", 9);
        if (!exporting) {
            app = std::make_unique<QCoreApplication>(argc, argv);
        } else {
            if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            app = std::make_unique<QApplication>(argc, argv);
        }
    } else {
        app = std::make_unique<QApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("velmarik");
    QCoreApplication::setApplicationVersion(VELMARIK_VERSION);
    QCoreApplication::setOrganizationName("Velmarik");

    QCommandLineParser parser;
    Describe(parser);
    // --help and --version print and exit here; an unknown option is a usage error.
    if (!parser.parse(QCoreApplication::arguments())) return Usage(parser.errorText());
    if (parser.isSet("help")) parser.showHelp(kExitOk);
    if (parser.isSet("version")) parser.showVersion();
    if (parser.isSet("help-all")) parser.showHelp(kExitOk);

    auto* gui = qobject_cast<QApplication*>(app.get());
    if (!gui) return Usage("nothing to do");
    velmarik::UseJapaneseFont(*gui);
    if (parser.isSet("export")) return Export(parser);
    for (const char* option : {"range", "paper", "size"})
        if (parser.isSet(option)) return Usage(QString("--%1 goes with --export").arg(option));
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) return Usage("give one FILE at most");

    QApplication::setApplicationName("Velmarik");
    velmarik::MainWindow window;
    if (!files.isEmpty() && !window.OpenFile(files.front())) {
        // The editor opens empty and says why, and so does the terminal.
        const std::string reason = window.Core().LastDocumentError().Describe();
        std::fprintf(stderr, "velmarik: %s\n", reason.c_str());
        window.statusBar()->showMessage(QString::fromStdString(reason));
    }
    window.show();
    return QApplication::exec();
}
