#pragma once
// Account files saved locally but not yet on the server. A save marks each file it writes
// before uploading it and unmarks it once the server has it, so a failed upload (or a client
// that ends half-way) never leaves a trade half-applied: what is still marked goes to the
// server, in order, before the next load or save of that account, in this run or a later one.
//
// The marks live in one small file in the working directory. It holds a copy of each marked
// file's bytes, since the local copies are shared by whatever account logs in next; and it
// names the account by a digest of its key, never by the key, which holds the password.

#include <string>
#include <vector>

namespace zel {

inline constexpr const char* kPendingFileName = "pending.dat";

enum class AccountRecord { Profile, Deck, Inventory };

struct PendingUpload {
    std::string account; // AccountDigest of the account key
    AccountRecord record = AccountRecord::Profile;
    std::string bytes; // the file as it was saved
    bool operator==(const PendingUpload&) const = default;
};

// A hex digest of the account key (SHA-256), to recognise the account without storing it.
std::string AccountDigest(const std::string& key);

// The marked uploads, oldest first. A missing file is an empty list; an entry that does not
// read whole ends the list there (what was marked before it is kept).
std::vector<PendingUpload> ReadPendingUploads(const std::string& fileName = kPendingFileName);

// Parses the bytes of a pending file, as ReadPendingUploads does.
std::vector<PendingUpload> ParsePendingUploads(const std::string& bytes);

// Replaces the pending file (written aside and renamed over, so it is never half-written);
// an empty list removes it. Throws GameError("File access denied").
void WritePendingUploads(const std::vector<PendingUpload>& uploads, const std::string& fileName = kPendingFileName);

// Marks one record of one account: an older mark of the same record is dropped (its bytes
// are out of date) and the new one goes to the end, so the order of the saves is kept.
void MarkPendingUpload(std::vector<PendingUpload>& uploads, PendingUpload upload);

} // namespace zel
