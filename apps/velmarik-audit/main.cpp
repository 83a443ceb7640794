// velmarik-audit: the headless tool. Analyses a diagram document, imports and counts trains,
// generates a train, converts and validates documents; results on stdout, errors on stderr.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <CLI/CLI.hpp>

#include "apps/velmarik-audit/clicommon.h"

#ifndef VELMARIK_VERSION
#define VELMARIK_VERSION "0.0.0"
#endif

namespace {

// Results that did not reach stdout (a full disk, a closed pipe) must not end in success.
int FinishOutput(int code) {
    using namespace velmarik::cli;
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        std::fprintf(stderr, "velmarik-audit: standard output: write error%s%s\n", error ? ": " : "",
                     error ? std::strerror(error) : "");
        return code == kExitOk || code == kExitFailed ? kExitWrite : code;
    }
    return code;
}

int Run(int argc, char** argv) {
    using namespace velmarik::cli;
    GlobalOptions options;
    options.stdoutTerminal = isatty(fileno(stdout)) != 0;
    options.stderrTerminal = isatty(fileno(stderr)) != 0;

    CLI::App app{"velmarik-audit: analyses, CSV import and train count, train generation, conversion and\n"
                 "validation of Velmarik diagram documents, without the editor.",
                 "velmarik-audit"};
    app.set_version_flag("--version", std::string("velmarik-audit ") + VELMARIK_VERSION);
    app.require_subcommand(1);
    app.fallthrough();
    app.add_flag("--json", options.json, "Write the results as JSON (see docs/json.md)");
    app.add_flag("--progress", options.progress, "Show progress on stderr even when it is not a terminal");
    app.add_flag("--no-progress", options.quietProgress, "Never show progress");
    app.add_option("--color", options.colour, "Colour the text output: auto, always or never")
        ->check(CLI::IsMember({"auto", "always", "never"}));
    app.add_option("--threads", options.threads,
                   "Threads reading the document, the derived information and the total analysis run on (default: every core; 1: "
                   "one thread in the sequential order). The results are the same")
        ->check(CLI::Range(1, 1024));
    app.footer("Exit codes: 0 success, 1 the command ran but failed (nothing found, incomplete),\n"
               "2 usage error, 3 bad input (missing, unreadable or malformed file), 4 output not written.");

    AddDocumentCommands(app, options);
    AddAnalysisCommands(app, options);
    AddExchangeCommands(app, options);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kExitUsage;
    } catch (const CliError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "velmarik-audit: %s\n", e.what());
        return e.Code();
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "velmarik-audit: internal error: %s\n", e.what());
        return kExitFailed;
    }
    return options.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    velmarik::cli::KeepFreedMemory();
    const int code = FinishOutput(Run(argc, argv));
    if (!velmarik::cli::EndsWithProcess()) return code;
    // Everything is written: the rest of the clean-up would only hand memory back one piece at a
    // time before the system takes it all.
    std::fflush(stderr);
    std::_Exit(code);
}
