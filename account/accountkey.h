#pragma once
// The account key (player name immediately followed by the password) and how it enters
// remote names and addresses. A key goes into an FTP command or an address only after
// IsSafeAccountKey: a "/" or ".." would reach outside the store's top folder, and a CR or LF
// would smuggle commands into the FTP control connection.

#include <string>

namespace zel {

// Windows-1251 bytes, as typed; nothing between the two parts.
std::string AccountKey(const std::string& name, const std::string& password);

// False for a key holding "/", "\", ".." or any byte below 32 (CR, LF, NUL, ...).
bool IsSafeAccountKey(const std::string& key);

// Throws GameError with the refusal shown to the player when the key is not safe.
void CheckAccountKey(const std::string& key);

// The refusal text (Windows-1251).
extern const std::string kUnsafeKeyMessage;

// Every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~) as %XX, so a space or a Cyrillic
// letter reaches the server as the same byte the remote name holds.
std::string PercentEncode(const std::string& bytes);

} // namespace zel
