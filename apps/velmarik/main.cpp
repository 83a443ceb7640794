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
#include <QTimer>
#include <cstdio>
#include <memory>

#include "apps/velmarik/diagramexporter.h"
#include "apps/velmarik/japanesefont.h"
#include "apps/velmarik/mainwindow.h"
#include "apps/velmarik/startup.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/diagramdrawing.h"
#include "editorcore/diagramexport.h"

#ifndef VELMARIK_VERSION
// Used only when the build passes no version; a definition from outside has to be a string literal
// too.
#define VELMARIK_VERSION "0.0.0"
#endif

namespace {

enum ExitCode { kExitOk = 0, kExitUsage = 2, kExitBadInput = 3, kExitWrite = 4 };

// Has to run before the arguments are parsed, as main and Export ask for these options by name.
// The help option also registers "help-all", which main checks for.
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

// Returns the exit code so that callers can report and leave in one statement. The text is
// converted to the local encoding for the terminal.
int Usage(const QString& message) {
    std::fprintf(stderr, "velmarik: %s\nTry 'velmarik --help'.\n", message.toLocal8Bit().constData());
    return kExitUsage;
}

// Paper and size are checked before the diagram is read, so a mistake there is reported even when
// the file is unreadable. The range can only be checked against the loaded diagram and therefore
// ends with the usage code after the file was opened.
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
        // "1600x900" gives two parts that both have to be numbers. "1600" gives one part, so the
        // height counts as valid and stays 0, which lets the export derive it from the
        // proportions. "1600x" has an empty second part, fails to convert and is refused.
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
    // The layout has to exist before a region is taken from it.
    drawing.Rebuild();
    options.region = velmarik::diagramexport::WholeRegion(drawing);
    if (parser.isSet("range")) {
        std::string error;
        const auto hours = velmarik::diagramexport::ParseHourRange(parser.value("range").toStdString(), error);
        // Both steps write to the same error text, so a malformed range and one that does not fit
        // the diagram end in the same message below.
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
    // The arguments are read before any application object exists: the help, the version and
    // wrong arguments need no display at all, and an export draws on the offscreen platform.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    Describe(parser);
    // Unlike process(), parse() neither exits nor prints by itself and needs no application
    // object, so the exit code stays in this program's hands.
    if (!parser.parse(arguments)) return Usage(parser.errorText());
    std::unique_ptr<QCoreApplication> app;
    if (parser.isSet("help") || parser.isSet("help-all") || parser.isSet("version")) {
        // The parser takes the name and version it prints from the application object; the core
        // class is enough for that and loads no display platform.
        app = std::make_unique<QCoreApplication>(argc, argv);
        QCoreApplication::setApplicationName("velmarik");
        QCoreApplication::setApplicationVersion(VELMARIK_VERSION);
        // showVersion and showHelp both end the process, so nothing after this block runs for
        // these options, and the version wins when both are given.
        if (parser.isSet("version")) parser.showVersion();
        parser.showHelp(kExitOk);
    }
    const bool exporting = parser.isSet("export");
    if (!exporting) {
        // Refused rather than ignored, so that a forgotten --export does not open the editor
        // unnoticed.
        for (const char* option : {"range", "paper", "size"})
            if (parser.isSet(option)) return Usage(QString("--%1 goes with --export").arg(option));
        if (parser.positionalArguments().size() > 1) return Usage("give one FILE at most");
    }
    // Qt picks its platform while the QApplication is constructed, so a later change would have no
    // effect. A platform already set in the environment is kept.
    if (exporting && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // An export needs the full application object as well, since drawing text uses its fonts.
    QApplication gui(argc, argv);
    QApplication::setApplicationName("Velmarik");
    QApplication::setOrganizationName("Velmarik");
    // Before the window is built and before anything is exported, so that both use the font.
    velmarik::UseJapaneseFont(gui);
    if (exporting) return Export(parser);

    // Declared after the application object and therefore destroyed before it, as Qt requires of
    // widgets.
    velmarik::MainWindow window;
    window.show();
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty()) {
        // Opened once the window shows, so that a failure's message stands over it.
        QTimer::singleShot(0, &window, [&window, file = files.front()] {
            // The editor stays empty and says why, and so does the terminal.
            if (const auto reason = velmarik::OpenFromCommandLine(window, file))
                std::fprintf(stderr, "velmarik: %s\n", reason->c_str());
        });
    }
    return QApplication::exec();
}
