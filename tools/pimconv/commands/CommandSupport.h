// What the commands share: preparing the run (type, clock, phones), the
// messages about items, and the end of a phone text.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "pimconv/OrderedWork.h"
#include "pimconv/Phone.h"
#include "pimconv/PhoneTextItems.h"
#include "pimconv/Progress.h"
#include "pimconv/ReadLossReport.h"
#include "pimconv/commands/Commands.h"

namespace pimconv {

bool ParseKind(const RunOptions& o, ItemKind& kind, std::string& error);
// Applies --tz and --now; false with an error line.
bool ApplyClock(const RunOptions& o, std::string& error);
// A phone's set-up error as one line, its options named with the prefix
// of the phone's options ("" or "from-" / "to-").
std::string PhoneErrorLine(const PhoneSetupError& error, const std::string& prefix);
// Sets up one phone; prefix names its options in errors. Without a
// configuration the data directory's default is used; verbose names the
// file on standard error.
bool SetupPhone(Phone& phone, PhoneOptions options, ItemKind kind, const std::string& prefix, std::string& error,
                bool verbose = false);
// The configuration given, or the default one; verbose says which.
std::string ConfigurationToUse(const std::string& given, const std::string& prefix, bool verbose);
// A phone set up as SetupPhone sets it up, for a worker: made on the
// thread that converts with it, its warnings not shown again; throws when it
// cannot be set up.
std::shared_ptr<Phone> WorkerPhone(const PhoneOptions& options, ItemKind kind);
// The threads of a run: -j, else the cores the process may use.
unsigned Jobs(const RunOptions& o);
// export and import: the type, the clock, the one phone and the input
// opened; false after the error line.
bool Prepare(const CommonOptions& o, ItemKind& kind, Phone& phone, InputFile& file);
// The phones of convert and check, with the shared --config as the default
// of each one's own; a null phone is not set up.
bool PrepareTwo(TwoPhoneOptions& o, ItemKind& kind, Phone* from, Phone* to, std::string& error);

bool ProgressWanted(const RunOptions& o);
// Opens the items of a phone text, counted first when progress is shown.
void OpenText(PhoneTextItems& items, InputFile& file, const RunOptions& o, ItemKind kind);

// One error line about an item, with the progress line out of its way.
void ItemError(Progress& progress, const std::string& line);

// The end of a phone text: the skipped line, the not-read line, and the
// line about an input without any item of the kind. The status so far
// becomes 1 when no item was found, 2 when the input could not be read.
int FinishText(const PhoneTextItems& items, ItemKind kind, size_t found, int status);

// Read losses count lines from the item's first; the report gives them in
// the input.
void InInput(std::vector<ReadLoss>& losses, const PhoneTextItems::Item& item);
// The rows of one imported item, lines in the input.
std::vector<ReadLoss> ItemReadLosses(const CTakeRecord& take, const PhoneTextItems::Item& item, size_t index);
// The row of an item not read at all (too large, not converted): all its lines.
ReadLoss ItemNotRead(const PhoneTextItems::Item& item, size_t index);
// The rows of the text outside items that the reading has passed.
void AddOutsideLines(PhoneTextItems& items, std::vector<ReadLoss>& losses);
// The reason a read item failed, with its place: "FILE: item 3 (line 41): ...".
std::string ItemPlace(const std::string& name, size_t index, const PhoneTextItems::Item& item);
std::string TooLarge(const PhoneTextItems::Item& item, std::uint64_t limit);

// A memo is written as its bare text; a line end keeps several apart.
void WriteText(std::ostream& out, ItemKind kind, const std::string& text);
std::string NotConvertedHint(const Phone& phone, ItemKind kind);

}  // namespace pimconv
