// Tokenizer throughput on a generated phone backup of many vCards (folded
// lines, quoted-printable notes, Base64 photos) and on one property with a
// 1 MB and a 10 MB value, beside a baseline that only finds the line ends of
// the same text with memchr.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "vobject/Tokenizer.h"
#include "vobject/VCardParser.h"

namespace {

// Builds vCard text in memory and measures how fast it is tokenized, fully parsed, or merely
// scanned for line ends. Cards and LargeValue build their text on first use and keep it in
// statics, and the benchmarks fetch it before their timed loops, so generation isn't measured.
// Tokenize and FindLineEnds run over the same strings and both report bytes processed, which makes
// their rates directly comparable.
std::string Base64Photo(int bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string photo;
    for (int i = 0; i < bytes * 4 / 3; ++i) {
        // 7 and 64 share no factor, so the index visits all 64 letters before repeating: 3, 10, 17
        // and so on.
        photo += kAlphabet[(i * 7 + 3) % 64];
        if (i % 76 == 75) photo += "\r\n ";
    }
    while (photo.size() % 4) photo += '=';
    return photo;
}

// Returns the cards as one string; the number i goes into names, phones and e-mail so that cards
// differ. The photo is built once and shared by every fourth card, so 2000 cards hold 500 photos.
std::string GeneratedCards(int count) {
    std::string text;
    const std::string photo = Base64Photo(1500);
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        text += "BEGIN:VCARD\r\nVERSION:2.1\r\n";
        text += "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller" + n + ";J=C3=BCrgen;;;\r\n";
        text += "FN:J\xC3\xBCrgen M\xC3\xBCller " + n + "\r\n";
        text += "TEL;CELL:+49151" + n + "\r\nTEL;WORK;VOICE:+4930" + n + "\r\n";
        text += "EMAIL;INTERNET:user" + n + "@example.org\r\n";
        // The literal is split after \x9F because a hex escape takes every hex digit that follows,
        // and the "e" of "e 1" would become part of it.
        text +=
            "ADR;WORK:;;Hauptstra\xC3\x9F"
            "e 1;Berlin;;10115;Germany\r\n";
        text +=
            "NOTE;ENCODING=QUOTED-PRINTABLE:Erste Zeile=0D=0AZweite Zeile mit einem langen Text, der=\r\n"
            " umgebrochen wird=0D=0Aund eine URL http://example.org/?a=3Db\r\n";
        text += "TITLE:A title that is folded\r\n over two lines\r\n";
        if (i % 4 == 0) text += "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n " + photo + "\r\n\r\n";
        text += "END:VCARD\r\n";
    }
    return text;
}

// Handler target that adds one per property and the length of each value, so the total depends on
// every callback.
struct Sink {
    std::size_t bytes = 0;
    static void OnProperty(void* p, const char*, const VOBJ_PARAM*) { ++static_cast<Sink*>(p)->bytes; }
    static void OnValue(void* p, const char*, int nLength) { static_cast<Sink*>(p)->bytes += std::size_t(nLength); }
};

void Tokenize(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        Sink sink;
        // A new tokenizer for each iteration, so its creation and release are part of the measured
        // time.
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

void FindLineEnds(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        std::size_t lines = 0;
        const char* p = text.data();
        const char* end = p + text.size();
        // After a final line feed p equals end, the search length is zero, and memchr returns
        // null, which ends the loop.
        while ((p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p))))) {
            ++lines;
            ++p;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

const std::string& Cards() {
    static const std::string text = GeneratedCards(2000);
    return text;
}

const std::string& LargeValue(int megabytes) {
    // Indexed directly by the megabyte count, so only 0 to 10 are valid; an Arg above 10 needs a
    // larger array.
    static std::string texts[11];
    std::string& text = texts[megabytes];
    // An empty slot means not built yet; a built one holds at least "NOTE:" and the line end.
    if (text.empty()) text = "NOTE:" + std::string(std::size_t(megabytes) * 1024 * 1024, 'x') + "\r\n";
    return text;
}

void BM_TokenizeCards(benchmark::State& state) { Tokenize(state, Cards()); }
void BM_MemchrLineEndsCards(benchmark::State& state) { FindLineEnds(state, Cards()); }
void BM_TokenizeLargeValue(benchmark::State& state) { Tokenize(state, LargeValue(int(state.range(0)))); }
void BM_MemchrLineEndsLargeValue(benchmark::State& state) { FindLineEnds(state, LargeValue(int(state.range(0)))); }

// The whole parse of the vCard parser object: tokenizer, splitting and the
// property list.
void BM_ParseCards(benchmark::State& state) {
    const CString text(Cards());
    // One parser serves all iterations, so unlike in Tokenize its construction isn't timed.
    CVCardParser parser;
    for (auto _ : state) benchmark::DoNotOptimize(parser.Parse(text));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.GetLength()));
}

}  // namespace

BENCHMARK(BM_TokenizeCards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrLineEndsCards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokenizeLargeValue)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrLineEndsLargeValue)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
