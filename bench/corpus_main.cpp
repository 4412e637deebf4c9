// Writes the benchmark corpora: pimconv_corpus DIR [SEED] [COUNT] gives
// DIR/contacts.vcf and DIR/events.vcs.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CorpusGenerator.h"

// Generates both corpora in memory from the same seed and count, then writes each to its file by
// joining the items without a separator, as each already ends in a line break. A missing directory
// argument or a file that cannot be opened ends the program with status 2.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pimconv_corpus DIR [SEED] [COUNT]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const int count = argc > 3 ? std::atoi(argv[3]) : 10000;
    const struct {
        const char* name;
        std::vector<std::string> items;
    } files[] = {{"contacts.vcf", benchcorpus::Contacts(seed, count)},
                 {"events.vcs", benchcorpus::Events(seed, count)}};
    for (const auto& f : files) {
        const std::string path = dir + "/" + f.name;
        // Binary mode keeps the CRLF line ends unchanged on every platform.
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) {
            std::perror(path.c_str());
            return 2;
        }
        for (const std::string& item : f.items) std::fwrite(item.data(), 1, item.size(), out);
        std::fclose(out);
    }
    return 0;
}
