// pimconv: records as JSON in and out, vCard 2.1 / vCalendar 1.0 text in and
// out, the phone described by configuration files. This file sets up the
// options and hands the run to the command (commands/); the exit statuses
// are those of commands/Commands.h.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <sstream>

#include <CLI/CLI.hpp>

#include "pimconv/InputFile.h"
#include "pimconv/Phone.h"
#include "pimconv/commands/Commands.h"

namespace {

using namespace pimconv;

// Kept apart from AddRunOptions because models offers this flag without taking the whole set of
// run options.
void AddVerboseOption(CLI::App& cmd, RunOptions& o) {
    cmd.add_flag("-v,--verbose", o.verbose, "say on standard error which configuration file each phone uses");
}

// Every command's help points at models, where a user finds the model names.
const char* const kModelsHint =
    "\nThe models of a configuration: pimconv models; the best for a phone: pimconv models --rank --to-devinf FILE.";

// The parser stores references to the fields of o and writes them during parse, so o must outlive
// the parse. The type is required here, while models registers its own optional --type.
void AddRunOptions(CLI::App& cmd, RunOptions& o, const char* inputHelp) {
    cmd.add_option("--type", o.type, "item type: contact, event, task or memo")->required();
    cmd.add_option("--tz", o.tz, "host time zone, a tzdata name such as Europe/Berlin (default: the system zone)");
    cmd.add_option("--now", o.now, "fixed clock, local time YYYY-MM-DDTHH:MM:SS, for reproducible output");
    cmd.add_flag("-q,--quiet", o.quiet, "no progress line on standard error");
    cmd.add_option("-j,--jobs", o.jobs,
                   "items converted on N threads, the output as with one (default: the cores the process may use)")
        ->check(CLI::Range(1u, 1024u));
    AddVerboseOption(cmd, o);
    // The validator sees the raw text before it is turned into a number, and an empty string
    // returned means accepted. "64MB", "-5" and "000" are refused; "0100" passes, being all digits
    // with one that is not zero.
    cmd.add_option("--max-item-bytes", o.maxItemBytes,
                   "largest phone item read (default 64 MB); a larger one is reported and skipped")
        ->check(CLI::Validator(
            [](std::string& value) {
                const bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
                return digits && value.find_first_not_of('0') != std::string::npos
                           ? std::string()
                           : "expected a positive number of bytes, not \"" + value + "\"";
            },
            "BYTES"));
    // A name without dashes makes this a positional argument, so the file may be given without an
    // option name.
    cmd.add_option("input", o.input, inputHelp);
}

// The options of one phone, with a prefix ("" or "from-" / "to-") and the
// word naming the phone in the descriptions.
void AddPhoneOptions(CLI::App& cmd, PhoneOptions& p, const std::string& prefix, const std::string& who,
                     bool withConfig) {
    // The prefix follows the two dashes: "to-" gives --to-config and "" gives --config. Without a
    // prefix there is only one phone, so the description leaves out whose configuration it is.
    if (withConfig)
        cmd.add_option("--" + prefix + "config", p.configPath,
                       "model configuration JSON" + std::string(prefix.empty() ? "" : " of " + who));
    cmd.add_option("--" + prefix + "family", p.family,
                   "family of " + who + ": PHONE_FAMILY_0 ... PHONE_FAMILY_5, PHONE_MODEL_HSP or 0x5000N");
    cmd.add_option("--" + prefix + "model", p.model, "model name of " + who + " (its family from the configuration)");
    cmd.add_option("--" + prefix + "ordered-email", p.orderedEmail, "ordered e-mail setting of " + who + " (0 or 1)")
        ->check(CLI::Range(0, 1));
    // The option is kept in a variable so that --profile can exclude it: giving both descriptions
    // of one phone is a parse error, in whichever order they come.
    auto* devinf = cmd.add_option("--" + prefix + "devinf", p.devinfPath,
                                  "SyncML DevInf XML of " + who + " (default: config/capability-full.xml)");
    cmd.add_option("--" + prefix + "profile", p.profilePath,
                   "device profile JSON of " + who + " (the profile-driven converters)")
        ->excludes(devinf);
    cmd.add_option("--" + prefix + "charset", p.charset,
                   "charset of text from " + who +
                       " that declares none and is not UTF-8, such as ISO-8859-7 or KOI8-R (default Windows-1252)");
}

// The help text is the caller's because the same flag describes the input of export, check and
// models but the output of import.
void AddJsonLinesOption(CLI::App& cmd, RunOptions& o, const char* what) { cmd.add_flag("--jsonl", o.jsonl, what); }

// The option parser's errors, as one line of ours: an option error names
// the option; a word where a command is expected is named with the list
// of commands.
int ParseErrorExit(CLI::App& app, const CLI::ParseError& e, int argc, char** argv) {
    // The parser reports a request for help by throwing as well, with exit code 0. app.exit prints
    // the help, and this must not be taken for a usage error.
    if (e.get_exit_code() == 0) return app.exit(e) == 0 ? kExitOk : kExitUsage;  // --help
    std::vector<std::string> commands;
    // An empty filter asks for all registered subcommands; the call without an argument would give
    // only those parsed, which may be none after an error.
    for (const CLI::App* sub : app.get_subcommands({})) commands.push_back(sub->get_name());
    std::string list;
    for (const std::string& c : commands) list += (list.empty() ? "" : ", ") + c;
    // Only a first word without a leading dash is taken for a mistyped command. A known command or
    // an option there falls through to the parser's own message.
    if (argc > 1 && argv[1][0] != '-' &&
        std::find(commands.begin(), commands.end(), std::string(argv[1])) == commands.end()) {
        std::cerr << "pimconv: unknown command \"" << argv[1] << "\" (commands: " << list << ")\n";
        return kExitUsage;
    }
    // From here on argc is at least 2, which the use of argv[1] in the hint further down depends
    // on.
    if (argc <= 1) {
        std::cerr << "pimconv: a command is needed (commands: " << list << "); see pimconv --help\n";
        return kExitUsage;
    }
    // The message is trimmed at its end because the line below adds its own newline.
    std::string what = e.what();
    while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
    // "The following arguments were not expected: --bogus x": each by name.
    for (const char* lead :
         {"The following argument was not expected: ", "The following arguments were not expected: "}) {
        // rfind with position 0 is a test for a prefix: a message that starts otherwise is left as
        // the parser worded it.
        if (what.rfind(lead, 0) != 0) continue;
        std::istringstream words(what.substr(std::strlen(lead)));
        std::string word, named;
        // For "--bogus x" this builds: --bogus: unknown option; unexpected argument "x". A word
        // read with >> is never empty, so word[0] exists.
        while (words >> word)
            named += (named.empty() ? "" : "; ") +
                     (word[0] == '-' ? word + ": unknown option" : "unexpected argument \"" + word + "\"");
        // The new text starts with the offending word, so the second lead in the list does not
        // match it again.
        what = named + " (see pimconv " + argv[1] + " --help)";
    }
    std::cerr << "pimconv: " << what << "\n";
    return kExitUsage;
}

// An option that needs a value followed by another option: the parser
// would take that option as the value; name the option that lacks it.
bool ValuesMissing(const CLI::App& app, int argc, char** argv) {
    // Stays null until a word equal to a command's name is met. Words before that are passed over,
    // because the options to compare with are those of the command.
    const CLI::App* cmd = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!cmd) {
            for (const CLI::App* sub : app.get_subcommands({}))
                if (sub->get_name() == arg) cmd = sub;
            continue;
        }
        // Only long options are looked at. One written as --name=value carries its value already,
        // and one in last place has no follower to be swallowed, so the parser itself reports it.
        if (arg.rfind("--", 0) != 0 || arg.find('=') != std::string::npos || i + 1 >= argc) continue;
        const std::string next = argv[i + 1];
        // Only a follower with two dashes counts as an option, so "-" for standard input and a
        // value with one leading dash are let through.
        if (next.rfind("--", 0) != 0) continue;
        for (const CLI::Option* opt : cmd->get_options()) {
            // Options that can do without a value, such as flags, have a minimum of 0 and are
            // skipped. check_lname wants the name without its dashes. For "--config --json",
            // --config is named as lacking its value; a name the command does not have matches
            // nothing and is left to the parser.
            if (opt->get_items_expected_min() == 0 || !opt->check_lname(arg.substr(2))) continue;
            std::cerr << "pimconv: " << arg << ": needs a value (\"" << next << "\" is an option)\n";
            return true;
        }
    }
    return false;
}

// The tool's summary, its examples and its exit statuses, under the list of commands.
void AddUsageFooter(CLI::App& app) {
    app.footer(
        "Examples (from the source tree):\n"
        "  pimconv import --type contact --config config/example.json --model Demo-F4 examples/contact.vcf\n"
        "  pimconv export --type contact --config config/example.json --model Demo-F4 examples/contact.json\n"
        "  pimconv check --type contact --config config/example.json --to-model Sample-ShortName "
        "examples/contact.json\n"
        "  pimconv convert --type contact --config config/example.json --from-model Demo-F4 "
        "--to-model Sample-ShortName examples/contact.vcf\n"
        "  pimconv models --rank --to-devinf config/devinf-phone-1.1.xml\n"
        "A text from an unknown phone: use --model Generic (config/example.json), which reads the most.\n"
        "Without --config, config/example.json of the data directory is used (--verbose names it).\n"
        "pimconv models lists the configuration's models; with --rank, the best for a phone's DevInf.\n"
        "Each command's --help lists its options. Exit status: 0 every item converted; 1 some item not\n"
        "converted (the others are written) or no item of the type in the input; 2 usage error, unreadable\n"
        "or invalid file, failed read or write.");
}

// The returned command belongs to app and is valid as long as app is. The caller uses it to extend
// the footer and, after the parse, to see whether this command was chosen.
CLI::App* AddExportCommand(CLI::App& app, CommonOptions& o) {
    CLI::App* cmd = app.add_subcommand("export", "records (JSON) to phone text, one item per record");
    AddPhoneOptions(*cmd, o.phone, "", "the phone", true);
    AddRunOptions(*cmd, o.run, "record JSON file (one record or an array), - for standard input");
    AddJsonLinesOption(*cmd, o.run, "read JSON Lines: one record per line");
    cmd->footer(
        "Example:\n  pimconv export --type event --config config/example.json --model Demo-F4 "
        "--tz Europe/Berlin examples/event.json");
    return cmd;
}

CLI::App* AddImportCommand(CLI::App& app, CommonOptions& o) {
    CLI::App* cmd = app.add_subcommand("import", "phone text (one or many items) to a JSON array of records");
    AddPhoneOptions(*cmd, o.phone, "", "the phone", true);
    AddRunOptions(*cmd, o.run, "phone text file, - for standard input");
    // Either report option alone makes ImportItems gather the losses, and both may be given: this
    // one prints text on standard error, the next writes a file.
    cmd->add_flag("--report", o.report,
                  "on standard error, every line of the text whose value did not arrive in a record, and why");
    cmd->add_option("--report-json", o.reportJson, "the same report as JSON, to FILE");
    AddJsonLinesOption(*cmd, o.run, "write JSON Lines: one record per line instead of an array");
    cmd->footer(
        "Example:\n  pimconv import --type contact --config config/example.json --model Demo-F4 "
        "examples/contact.vcf");
    return cmd;
}

// Both sides are phone text, so there is no JSON Lines option here, unlike the commands that read
// or write records.
CLI::App* AddConvertCommand(CLI::App& app, TwoPhoneOptions& o) {
    CLI::App* cmd = app.add_subcommand("convert", "texts of one phone to texts for another, through the records");
    // The settings for both phones go into fields of their own, so they stay distinct from what
    // --from-config, --to-config and the two charset options store.
    cmd->add_option("--config", o.config, "model configuration JSON of both phones");
    cmd->add_option("--charset", o.charset, "--from-charset and --to-charset at once");
    AddPhoneOptions(*cmd, o.from, "from-", "the source phone", true);
    AddPhoneOptions(*cmd, o.to, "to-", "the target phone", true);
    AddRunOptions(*cmd, o.run, "text file of the source phone, - for standard input");
    cmd->add_flag("--report", o.report,
                  "list on standard error every line the source phone did not read, and why (as import)");
    cmd->footer(
        "Example:\n  pimconv convert --type contact --config config/example.json --from-model Demo-F4 "
        "--to-model Sample-ShortName examples/contact.vcf");
    return cmd;
}

// Takes the same options struct as convert, but the target phone is registered first, so the help
// lists it first; the source phone matters only for a text input.
CLI::App* AddCheckCommand(CLI::App& app, TwoPhoneOptions& o) {
    CLI::App* cmd =
        app.add_subcommand("check", "per item, the fields a target phone would not receive, or receive cut or changed");
    cmd->add_option("--config", o.config, "model configuration JSON of both phones");
    cmd->add_option("--charset", o.charset, "--from-charset and --to-charset at once");
    AddPhoneOptions(*cmd, o.to, "to-", "the target phone", true);
    AddPhoneOptions(*cmd, o.from, "from-", "the phone a text input comes from", true);
    AddRunOptions(*cmd, o.run, "record JSON, or a text of the --from- phone, - for standard input");
    AddJsonLinesOption(*cmd, o.run, "read records as JSON Lines: one record per line");
    cmd->add_flag("--json", o.json, "write the report as JSON instead of a table");
    cmd->add_flag("--text", o.text, "read the input as phone text even if it starts with { or [");
    cmd->footer(
        "Examples:\n  pimconv check --type contact --config config/example.json --to-model "
        "Sample-ShortName --json examples/contact.json\n"
        "  pimconv check --type contact --config config/example.json --from-model Demo-F4 "
        "--to-profile config/profiles/example-p.json examples/contact.vcf\n"
        "Each record is written for the target phone by export's own writer and read back by that\n"
        "phone's reader. Exit status 0 when every item was written and read back, whatever it lost;\n"
        "1 when some item was not.");
    return cmd;
}

// The run options are registered one by one instead of through AddRunOptions, which would make
// --type required. Those not offered here, such as --max-item-bytes, keep the defaults of
// RunOptions, and ReadRankRecords still uses that limit.
CLI::App* AddModelsCommand(CLI::App& app, ModelsOptions& o) {
    CLI::App* cmd =
        app.add_subcommand("models", "the configuration's models; with --rank, the best models for a phone first");
    cmd->add_option("--config", o.config, "model configuration JSON (default: config/example.json)");
    cmd->add_flag("--json", o.json, "write JSON instead of a table");
    cmd->add_option("--family", o.family, "only the models of this family (PHONE_FAMILY_4, 0x50004, ...)");
    cmd->add_option("--group", o.group,
                    "only the models a group or predicate holds for (ShortNameModels, IsUseUTCA, ...)");
    cmd->add_flag("--rank", o.rank, "try every model and every family on the records for the phone, best first");
    auto* rankDevinf =
        cmd->add_option("--to-devinf", o.to.devinfPath, "SyncML DevInf XML of the phone to rank the models for");
    // The exclusion allows at most one description of the phone; RankCommand asks for at least
    // one, so a ranking has exactly one.
    cmd->add_option("--to-profile", o.to.profilePath, "device profile JSON of the phone instead")->excludes(rankDevinf);
    cmd->add_option("--type", o.run.type, "item type of the records: contact (default), event, task or memo");
    cmd->add_option("--tz", o.run.tz, "host time zone, a tzdata name such as Europe/Berlin");
    cmd->add_option("--now", o.run.now, "fixed clock, local time YYYY-MM-DDTHH:MM:SS");
    AddJsonLinesOption(*cmd, o.run, "read the records as JSON Lines: one record per line");
    AddVerboseOption(*cmd, o.run);
    // Clears whatever default RunOptions gives the input. Empty has a meaning for this command:
    // with --rank it selects the sample record, and without --rank any other value makes RunModels
    // refuse the run.
    o.run.input.clear();
    cmd->add_option("input", o.run.input,
                    "with --rank: record JSON (one record or an array), - for standard input; "
                    "default: a sample record with every member set");
    cmd->footer(
        "Examples:\n  pimconv models --group IsUseUTCA\n"
        "  pimconv models --rank --to-devinf config/devinf-phone-1.1.xml examples/contact.json\n"
        "Give the first row's model to --to-model (or its family to --to-family) of check and convert.");
    return cmd;
}

// The string is both default and result: it keeps what Run put there unless --root is given.
CLI::App* AddDemoCommand(CLI::App& app, std::string& root) {
    CLI::App* cmd = app.add_subcommand("demo", "convert the files of examples/ both ways and print them");
    cmd->add_option("--root", root, "source tree with config/ and examples/ (default: $PIMCONV_DATA_DIR)");
    cmd->footer("Example:\n  pimconv demo --root .");
    return cmd;
}

// Registers every command, checks the raw arguments, parses them and calls the one command chosen.
// Problems with the arguments are answered here with a status; exceptions from the commands
// themselves pass on to main.
int Run(int argc, char** argv, std::ostream& out) {
    CLI::App app{"pimconv: personal-information records <-> vCard 2.1 / vCalendar 1.0 text for phones"};
    // Exactly one command must be given; none at all is a parse error and ends in ParseErrorExit.
    app.require_subcommand(1);
    AddUsageFooter(app);

    // Each command has an options object of its own, so parsing one cannot change another's
    // defaults. They are locals of Run, next to app, because the parser holds references into them
    // until the parse is done.
    CommonOptions exportOptions, importOptions;
    CLI::App* exportCmd = AddExportCommand(app, exportOptions);
    CLI::App* importCmd = AddImportCommand(app, importOptions);
    TwoPhoneOptions convertOptions, checkOptions;
    CLI::App* convertCmd = AddConvertCommand(app, convertOptions);
    CLI::App* checkCmd = AddCheckCommand(app, checkOptions);
    ModelsOptions modelsOptions;
    CLI::App* modelsCmd = AddModelsCommand(app, modelsOptions);

    // A PIMCONV_DATA_DIR set in the environment is kept even when it has no examples directory;
    // only without it may the build's source tree take over. --root overrides both, since the
    // parse comes later.
    std::string root = DataDirectory();
    // An installed tool has no examples beside it; the tree it was built from may.
    if (!std::getenv("PIMCONV_DATA_DIR") && !std::filesystem::is_directory(root + "/examples"))
        root = PIMCONV_SOURCE_DIR_DEFAULT;
    CLI::App* demoCmd = AddDemoCommand(app, root);
    // Setting a footer replaces the old one, so the command's own example is read back and put in
    // front of the hint. models is left out because the hint would point to itself.
    for (CLI::App* cmd : {exportCmd, importCmd, convertCmd, checkCmd, demoCmd})
        cmd->footer(cmd->get_footer() + kModelsHint);
    // Has to come after all commands are registered, since it looks up their options, and before
    // the parse, which would already have used the wrong word as a value.
    if (ValuesMissing(app, argc, argv)) return kExitUsage;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return ParseErrorExit(app, e, argc, argv);
    }
    // parsed() is true only for the command named on the command line, so at most one of these
    // branches applies.
    if (exportCmd->parsed()) return RunExport(exportOptions, out);
    if (importCmd->parsed()) return RunImport(importOptions, out);
    if (convertCmd->parsed()) return RunConvert(convertOptions, out);
    if (checkCmd->parsed()) return RunCheck(checkOptions, out);
    if (modelsCmd->parsed()) return RunModels(modelsOptions, out);
    if (demoCmd->parsed()) return RunDemo(root, out);
    return kExitUsage;
}

}  // namespace

// Turns every outcome into an exit status: the command's own, or kExitUsage for an exception or a
// failed write to standard output.
int main(int argc, char** argv) {
    // A closed pipe is a failed write, reported as such, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    // Wraps file descriptor 1. It is declared before the stream that writes through it and so is
    // destroyed after it.
    OutputFile stdoutFile(1);
    std::ostream out(&stdoutFile);
    int status = kExitUsage;
    try {
        status = Run(argc, argv, out);
        // Flushed inside the try so that text still held back is written before Failed() is asked
        // below; otherwise a failure of the last write could go unseen.
        out.flush();
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler must stay in front of the general
        // one to be reached.
        std::cerr << "pimconv: out of memory\n";
        return kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "pimconv: " << e.what() << "\n";
        return kExitUsage;
    }
    // A failed write outweighs the command's own status: if every item was converted but the disk
    // was full, the run ends with kExitUsage and not kExitOk.
    if (stdoutFile.Failed()) {
        std::cerr << "pimconv: " << stdoutFile.ErrorLine() << "\n";
        return kExitUsage;
    }
    return status;
}
