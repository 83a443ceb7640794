// What every command of velmarik-audit shares: exit codes, the error that carries one, the
// global options, and the session that holds one diagram with its derived information.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/velmarik-audit/cliports.h"
#include "utilkit/datetime.h"
#include "utilkit/workthreads.h"

namespace CLI {
class App;
}

namespace velmarik {
class ChartCoreInterface;
class TempChartCoreInterface;
}  // namespace velmarik

namespace velmarik::cli {

// Exit codes (documented in docs/cli.md).
enum ExitCode : int {
    kExitOk = 0,
    kExitFailed = 1,    // the command ran, but its outcome is a failure (nothing to show, incomplete)
    kExitUsage = 2,     // wrong arguments or options
    kExitBadInput = 3,  // a file that is missing, unreadable, malformed or not acceptable
    kExitWrite = 4,     // the output could not be written
};

class CliError : public std::runtime_error {
public:
    CliError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

struct GlobalOptions {
    bool json = false;
    bool progress = false;       // --progress: show progress even when stderr is not a terminal
    bool quietProgress = false;  // --no-progress
    std::string colour = "auto"; // auto, always, never
    int threads = 0;             // --threads: threads of the derived information and the total analysis, 0 for every core
    bool stdoutTerminal = false;
    bool stderrTerminal = false;
    int exitCode = 0;            // the worst outcome of the commands run

    bool ShowProgress() const { return !quietProgress && (progress || stderrTerminal); }
    bool Colour() const;
};

// Whether the program leaves by std::_Exit once its output is written, without freeing what its
// session read; builds that check for leaks free everything and return from main.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool EndsWithProcess() { return false; }
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
constexpr bool EndsWithProcess() { return false; }
#else
constexpr bool EndsWithProcess() { return true; }
#endif
#else
constexpr bool EndsWithProcess() { return true; }
#endif

// Called first thing: freed memory is kept by the process for reuse (see session.cpp).
void KeepFreedMemory();

// One diagram read from a file, with the derived information the analyses need.
class Session {
public:
    explicit Session(const GlobalOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Reads the document; a file that cannot be read throws CliError(kExitBadInput) naming the
    // file and the line or element.
    void Load(const std::string& path);
    // Writes the document atomically; throws CliError(kExitWrite).
    void Save(const std::string& path);

    ChartCoreInterface& Core() { return *core_; }
    // Built (InitializeTempChartCore) on first use, after the diagram is complete.
    TempChartCoreInterface& Temp();
    ConsoleMessageBox& Messages() { return messages_; }
    ConsoleProgress& Progress() { return progress_; }
    const GlobalOptions& Options() const { return options_; }
    const std::string& Path() const { return path_; }

private:
    const GlobalOptions& options_;
    // --threads bounds every loop of the run, reading the document included.
    workthreads::ThreadLimit threadLimit_;
    ConsoleMessageBox messages_;
    ConsoleProgress progress_;
    std::unique_ptr<ChartCoreInterface> core_;
    std::unique_ptr<TempChartCoreInterface> temp_;
    std::string path_;
};

// Finds a station by name, or by its index among all station names ("#3"); throws a usage error
// listing nothing but the name when it is unknown.
int StationIndex(const ChartCoreInterface& core, const std::string& nameOrIndex);
std::string StationName(const ChartCoreInterface& core, const std::string& nameOrIndex);
// A line by name or index.
int LineIndex(const ChartCoreInterface& core, const std::string& nameOrIndex);

// "7:30", "7:30:15", "730"; nullopt when it is not a time of day.
std::optional<DateTime> ParseClock(const std::string& text);

// Output helpers.
void PrintLine(const std::string& line);
void PrintLines(const std::vector<std::string>& lines);
void PrintJson(const nlohmann::ordered_json& j);
// A result picture as text lines.
void PrintPicture(const TextCanvas& canvas, const GlobalOptions& options);

// Registration of the subcommands.
void AddDocumentCommands(CLI::App& app, GlobalOptions& options);
void AddAnalysisCommands(CLI::App& app, GlobalOptions& options);
void AddExchangeCommands(CLI::App& app, GlobalOptions& options);

}  // namespace velmarik::cli
