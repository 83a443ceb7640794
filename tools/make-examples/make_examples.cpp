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
    if (argc == 2 && (dir == "-h" || dir == "--help")) {
        std::printf("usage: make-examples [OUTPUT_DIR]\n");
        return 0;
    }
    if (argc > 2 || (!dir.empty() && dir[0] == '-')) {
        std::fprintf(stderr, "usage: make-examples [OUTPUT_DIR]\n");
        return 2;
    }
    velmarik::ChartCoreInterface core;
    // The generator's defaults: a main line of 40 stations with two dead-end branch lines (12 and 6
    // stations), single track on the last third of the main line and on the branches, 120 trains each way.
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
