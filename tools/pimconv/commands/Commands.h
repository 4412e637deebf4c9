// The commands of pimconv, one source file each, over the conversion core.
// main.cpp fills these options from the command line and calls one.
//
// Exit status: 0 every item converted; 1 some item did not convert, or the
// input held no item of the type (the others are still written); 2 usage
// errors, unreadable files, records that are not valid, failed reads and
// writes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "pimconv/Phone.h"

namespace pimconv {

constexpr int kExitOk = 0;
constexpr int kExitItemFailed = 1;
constexpr int kExitUsage = 2;

// The options every command shares besides its phones.
struct RunOptions {
    std::string type;
    std::string input = "-";
    std::string tz;
    std::string now;
    bool quiet = false;
    bool jsonl = false;    // JSON Lines: one record per line
    bool verbose = false;  // say which files the phones come from
    unsigned jobs = 0;     // items converted on this many threads; 0: the cores the process may use
    std::uint64_t maxItemBytes = std::uint64_t(64) << 20;
};

// export and import: one phone.
struct CommonOptions {
    PhoneOptions phone;
    RunOptions run;
    // import: the lines of the text whose value no record member holds
    bool report = false;
    std::string reportJson;
};

// convert and check: the phone the texts come from and the phone they go to.
struct TwoPhoneOptions {
    std::string config;
    std::string charset;  // the default of each phone's own
    PhoneOptions from;
    PhoneOptions to;
    RunOptions run;
    bool json = false;
    bool text = false;
    // convert: the lines of the text the source phone's reader did not take
    bool report = false;
};

// models: the configuration's catalogue, or (rank) every model tried on
// records for the phone of --to-devinf / --to-profile.
struct ModelsOptions {
    std::string config;
    bool json = false;
    std::string family;  // only models of this family
    std::string group;   // only models a group or predicate holds for
    bool rank = false;
    PhoneOptions to;  // its devinfPath or profilePath
    RunOptions run;   // type (default contact), jsonl, input: the records; empty: a sample record
};

// Each writes its output to out and its messages to standard error, and
// returns the exit status.
int RunExport(const CommonOptions& o, std::ostream& out);
int RunImport(const CommonOptions& o, std::ostream& out);
int RunConvert(TwoPhoneOptions o, std::ostream& out);
int RunCheck(TwoPhoneOptions o, std::ostream& out);
int RunModels(ModelsOptions o, std::ostream& out);
int RunDemo(const std::string& root, std::ostream& out);

}  // namespace pimconv
