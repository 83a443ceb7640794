// Loading and saving a large generated diagram (scale 1: 100 stations, 2,000 trains) through the
// facade, beside pugixml alone parsing and serialising the same bytes: the floor to stay close to.
// Each benchmark reports the peak heap it used on top of what was live before (peak_heap_MB).
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "chartcore/document/cp932decoder.h"
#include "chartcore/document/diagramdocument.h"
#include "utilkit/wholefile.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "tools/diagramgen/diagramgen.h"
#include "utilkit/cp932encoder.h"
#include "utilkit/cp932file.h"

// ---- Heap accounting: live bytes and their high-water mark ----

namespace {
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void* Allocate(std::size_t n) {
    void* p = std::malloc(n + sizeof(std::max_align_t));
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    long long live = g_live.fetch_add(static_cast<long long>(n)) + static_cast<long long>(n);
    long long peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(p) + sizeof(std::max_align_t);
}

void Release(void* q) {
    if (!q) return;
    void* p = static_cast<char*>(q) - sizeof(std::max_align_t);
    g_live.fetch_sub(static_cast<long long>(*static_cast<std::size_t*>(p)));
    std::free(p);
}
}  // namespace

void* AllocateForPugixml(std::size_t n) {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// pugixml allocates through malloc unless told otherwise; count its DOM pages too.
const bool g_pugixmlCounted = [] {
    pugi::set_memory_management_functions(AllocateForPugixml, Release);
    return true;
}();

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

using namespace velmarik;

// Peak heap above the level at construction, over the scope's life, across iterations.
class PeakHeap {
public:
    PeakHeap() : base_(g_live.load()) { g_peak.store(base_); }
    void Report(benchmark::State& state) const {
        state.counters["peak_heap_MB"] = static_cast<double>(g_peak.load() - base_) / (1024.0 * 1024.0);
    }

private:
    long long base_;
};

// The generated diagram's file, written once.
const std::string& DiagramFile() {
    static const std::string path = [] {
        ChartCoreInterface core;
        diagramgen::Generate(diagramgen::LargeDiagram(1), core);
        std::string p = (std::filesystem::temp_directory_path() /
                         ("velmarik-document-bench-" + std::to_string(::getpid()) + ".xml")).string();
        if (!core.OnSave(p)) {
            std::fprintf(stderr, "cannot write %s: %s\n", p.c_str(), core.LastDocumentError().Describe().c_str());
            std::abort();
        }
        std::atexit([] { std::filesystem::remove(DiagramFile()); });
        return p;
    }();
    return path;
}

// The same document as UTF-8 text: pugixml reads no CP932 (its trail bytes are not name
// characters), so the floor is pugixml on the decoded text.
std::string DiagramText() {
    std::string bytes, error;
    if (!wholefile::ReadWholeFile(DiagramFile(), bytes, error)) std::abort();
    cp932::TextResult text = cp932::ToUtf8(bytes);
    if (!text.ok()) std::abort();
    return text.text;
}

void BM_OpenFile(benchmark::State& state) {
    const std::string& path = DiagramFile();
    PeakHeap peak;
    for (auto _ : state) {
        ChartCoreInterface core;
        if (!core.OnOpenFile(path)) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(core.GetTrainInfo().GetTrainCount(true));
    }
    peak.Report(state);
    state.counters["trains"] = 2000;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_OpenFile)->Unit(benchmark::kMillisecond);

void BM_SaveFile(benchmark::State& state) {
    ChartCoreInterface core;
    if (!core.OnOpenFile(DiagramFile())) state.SkipWithError("open failed");
    const std::string out = DiagramFile() + ".saved";
    PeakHeap peak;
    for (auto _ : state) {
        if (!core.OnSave(out)) state.SkipWithError("save failed");
    }
    peak.Report(state);
    std::filesystem::remove(out);
}
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);

// The floor: pugixml parsing the same document ...
void BM_PugixmlParse(benchmark::State& state) {
    const std::string bytes = DiagramText();
    PeakHeap peak;
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_parse_result r =
            doc.load_buffer(bytes.data(), bytes.size(), diagramdocument::kParseOptions, pugi::encoding_utf8);
        if (!r) {
            state.SkipWithError(r.description());
            break;
        }
        benchmark::DoNotOptimize(doc.first_child());
    }
    peak.Report(state);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

// ... and serialising that DOM back to bytes in memory.
void BM_PugixmlSerialise(benchmark::State& state) {
    const std::string bytes = DiagramText();
    pugi::xml_document doc;
    doc.load_buffer(bytes.data(), bytes.size(), diagramdocument::kParseOptions, pugi::encoding_utf8);
    struct Sink : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
    };
    PeakHeap peak;
    for (auto _ : state) {
        Sink sink;
        sink.out.reserve(bytes.size());
        doc.save(sink, "  ", pugi::format_indent, pugi::encoding_utf8);
        benchmark::DoNotOptimize(sink.out.data());
    }
    peak.Report(state);
}
BENCHMARK(BM_PugixmlSerialise)->Unit(benchmark::kMillisecond);

// ... and encoding that text in CP932, with character references for what CP932 cannot hold:
// together with the serialising above, the floor of a save without the disk.
void BM_EncodeCp932(benchmark::State& state) {
    const std::string text = DiagramText();
    cp932::EncodeTable::Get();  // the table is built once per process, outside the timing
    PeakHeap peak;
    for (auto _ : state) {
        cp932::TextResult bytes = cp932::FromUtf8WithCharacterReferences(text);
        if (!bytes.ok()) state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(bytes.text.data());
    }
    peak.Report(state);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_EncodeCp932)->Unit(benchmark::kMillisecond);

// The file bytes a save writes, straight from the model.
void BM_ModelFileBytes(benchmark::State& state) {
    ChartCoreInterface core;
    if (!core.OnOpenFile(DiagramFile())) state.SkipWithError("open failed");
    PeakHeap peak;
    for (auto _ : state) {
        std::string bytes, error;
        if (!core.GetFileBytes(bytes, error)) state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    peak.Report(state);
}
BENCHMARK(BM_ModelFileBytes)->Unit(benchmark::kMillisecond);

// ... and writing them to the disk, as a save replaces the file.
void BM_WriteFile(benchmark::State& state) {
    ChartCoreInterface core;
    if (!core.OnOpenFile(DiagramFile())) state.SkipWithError("open failed");
    std::string bytes, error;
    if (!core.GetFileBytes(bytes, error)) state.SkipWithError("encode failed");
    const std::string out = DiagramFile() + ".written";
    PeakHeap peak;
    for (auto _ : state) {
        if (!wholefile::WriteFileAtomically(out, bytes, error)) state.SkipWithError("write failed");
    }
    peak.Report(state);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    std::filesystem::remove(out);
}
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond);

// The steps of a save through a DOM without the disk: building the DOM, the text, and the CP932
// bytes.
void BM_BuildAndEncode(benchmark::State& state) {
    ChartCoreInterface core;
    if (!core.OnOpenFile(DiagramFile())) state.SkipWithError("open failed");
    PeakHeap peak;
    for (auto _ : state) {
        auto doc = core.GetXmlDocument();
        std::string bytes, error;
        if (!diagramdocument::FileBytes(*doc, bytes, error)) state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    peak.Report(state);
}
BENCHMARK(BM_BuildAndEncode)->Unit(benchmark::kMillisecond);

// The steps of an open: decoding the file, parsing, reading the model.
void BM_DecodeCp932(benchmark::State& state) {
    std::string bytes, error;
    if (!wholefile::ReadWholeFile(DiagramFile(), bytes, error)) std::abort();
    PeakHeap peak;
    for (auto _ : state) {
        cp932::TextResult text = cp932::ToUtf8(bytes);
        benchmark::DoNotOptimize(text.text.data());
    }
    peak.Report(state);
}
BENCHMARK(BM_DecodeCp932)->Unit(benchmark::kMillisecond);

// The table decoder the loader uses, on the same bytes (the same text as above).
void BM_DecodeCp932Table(benchmark::State& state) {
    std::string bytes, error;
    if (!wholefile::ReadWholeFile(DiagramFile(), bytes, error)) std::abort();
    docxml::Cp932ToUtf8("\x82\xa0");  // the table is built once per process, outside the timing
    PeakHeap peak;
    for (auto _ : state) {
        docxml::Cp932Text text = docxml::Cp932ToUtf8(bytes);
        if (!text.ok()) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(text.text.data());
    }
    peak.Report(state);
}
BENCHMARK(BM_DecodeCp932Table)->Unit(benchmark::kMillisecond);

void BM_ReadParsedDocument(benchmark::State& state) {
    const std::string text = DiagramText();
    pugi::xml_document doc;
    doc.load_buffer(text.data(), text.size(), diagramdocument::kParseOptions, pugi::encoding_utf8);
    PeakHeap peak;
    for (auto _ : state) {
        DiagramContent content;
        diagramdocument::Read(doc, content);
        benchmark::DoNotOptimize(content.trains.GetTrainCount(true));
    }
    peak.Report(state);
}
BENCHMARK(BM_ReadParsedDocument)->Unit(benchmark::kMillisecond);

// The steps of a save: building the DOM and writing the file bytes.
void BM_BuildDocument(benchmark::State& state) {
    ChartCoreInterface core;
    if (!core.OnOpenFile(DiagramFile())) state.SkipWithError("open failed");
    PeakHeap peak;
    for (auto _ : state) {
        auto doc = core.GetXmlDocument();
        benchmark::DoNotOptimize(doc.get());
    }
    peak.Report(state);
}
BENCHMARK(BM_BuildDocument)->Unit(benchmark::kMillisecond);

void BM_FileBytes(benchmark::State& state) {
    ChartCoreInterface core;
    if (!core.OnOpenFile(DiagramFile())) state.SkipWithError("open failed");
    auto doc = core.GetXmlDocument();
    PeakHeap peak;
    for (auto _ : state) {
        std::string bytes, error;
        if (!diagramdocument::FileBytes(*doc, bytes, error)) state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    peak.Report(state);
}
BENCHMARK(BM_FileBytes)->Unit(benchmark::kMillisecond);

}  // namespace
