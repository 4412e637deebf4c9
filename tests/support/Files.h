// Files of the tests: reading a file whole, the project's own files, the
// phone texts of the shared corpus (absent on some machines: a test that
// finds no file skips itself), and the CR LF line ends phones send.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// The bytes of the file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A path below the source tree.
inline std::string SourcePath(const std::string& relative) { return std::string(PIMCONV_SOURCE_DIR) + "/" + relative; }

inline const char* CorpusDir() { return PIMCONV_CORPUS_DIR; }

// The regular files of those corpus folders (with one of the extensions,
// when any are given), sorted; none when the corpus is absent.
inline std::vector<std::filesystem::path> CorpusFiles(std::initializer_list<const char*> folders,
                                                      std::initializer_list<const char*> extensions = {}) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const char* folder : folders) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::path(CorpusDir()) / folder, ec)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (extensions.size() == 0 ||
                std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return ext == e; }))
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Phones send CR LF; tables and stored texts often have bare line feeds.
// Every LF without a CR before it gets one.
inline std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
        out += c;
    }
    return out;
}

}  // namespace testsupport
