#include "manager/ExportedHelpers.h"

#include "platform/Archive.h"

void EMailFolder::Init() { *this = EMailFolder(); }

EMailFolderList::~EMailFolderList() {
    while (!IsEmpty()) delete RemoveHead();
}

// The host's members are left as they are, as the host's own constructor
// does; only the counter starts at 0.
CSyncItemA::CSyncItemA() = default;  // NOLINT(cppcoreguidelines-pro-type-member-init)

CSyncItemA::~CSyncItemA() = default;

void CSyncItemA::Serialize(CArchive&) {}
void CSyncItemA::AssertValid() const {}
void CSyncItemA::Dump(CDumpContext&) const {}
