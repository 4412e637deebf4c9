// The tokenizer alone on the generated contact and event corpora (the same
// bytes as the conversion benchmarks), beside the memchr line scan of those
// bytes: the ratio of the two is the tokenizer's distance from the limit.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "CorpusGenerator.h"
#include "vobject/Tokenizer.h"

namespace {

const std::string& Joined(bool contacts) {
    static const std::string kContacts = [] {
        std::string all;
        for (const auto& s : benchcorpus::Contacts(1, 2000)) all += s;
        return all;
    }();
    static const std::string kEvents = [] {
        std::string all;
        for (const auto& s : benchcorpus::Events(1, 2000)) all += s;
        return all;
    }();
    return contacts ? kContacts : kEvents;
}

struct Sink {
    std::size_t bytes = 0;
    static void OnProperty(void* p, const char*, const VOBJ_PARAM*) { ++static_cast<Sink*>(p)->bytes; }
    static void OnValue(void* p, const char*, int nLength) { static_cast<Sink*>(p)->bytes += std::size_t(nLength); }
};

// Decode mode 'P': quoted-printable is decoded while reading, as for the
// family whose values the tokenizer decodes.
void BM_TokenizeCorpus(benchmark::State& state) {
    const std::string& text = Joined(state.range(0) != 0);
    for (auto _ : state) {
        Sink sink;
        VOBJ_TOKENIZER* t = VObjTokenizerNew('P');
        VObjSetUserData(t, &sink);
        VObjSetPropertyHandler(t, &Sink::OnProperty);
        VObjSetValueHandler(t, &Sink::OnValue);
        VObjParse(t, text.c_str(), int(text.size()), 1);
        VObjTokenizerFree(t);
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void BM_MemchrCorpus(benchmark::State& state) {
    const std::string& text = Joined(state.range(0) != 0);
    for (auto _ : state) {
        std::size_t lines = 0;
        const char* p = text.data();
        const char* end = p + text.size();
        while ((p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p))))) {
            ++p;
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

}  // namespace

// Argument 1: the contacts, 0: the events.
BENCHMARK(BM_TokenizeCorpus)->Arg(1)->Arg(0);
BENCHMARK(BM_MemchrCorpus)->Arg(1)->Arg(0);
