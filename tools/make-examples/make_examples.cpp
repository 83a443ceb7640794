// Writes the bundled generated example diagram. The generator is deterministic, so running this
// again gives the same file byte for byte.
//
//   make-examples [OUTPUT_DIR]     (default: examples/ of the source tree)
#include <cstdio>
#include <string>

#include "chartcore/facade/chartcoreinterface.h"
#include "tools/diagramgen/diagramgen.h"

#ifndef VELMARIK_SOURCE_DIR
#define VELMARIK_SOURCE_DIR "."
#endif

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(VELMARIK_SOURCE_DIR) + "/examples";
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::fprintf(stderr, "usage: make-examples [OUTPUT_DIR]\n");
        return 2;
    }
    velmarik::ChartCoreInterface core;
    // A main line of 40 stations with a dead-end branch and a loop line, 120 trains each way.
    velmarik::diagramgen::Options options;
    velmarik::diagramgen::Generate(options, core);
    const std::string path = dir + "/velmarik_main_line.xml";
    if (!core.OnSave(path)) {
        std::fprintf(stderr, "make-examples: %s\n", core.LastDocumentError().Describe().c_str());
        return 4;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}
