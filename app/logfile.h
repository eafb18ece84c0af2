#pragma once
// The client's log: every message of the logging categories (link, account, music, scene, pages)
// goes to standard error and to "zelluria.log" in the working directory, one line each with the
// time and the category, so that the reason of a failure survives the error box.

#include <QString>

namespace zel {

// Installs the handler for the rest of the run; the file is appended to. Returns false (and logs
// to standard error only) when the file cannot be opened.
bool InstallLogFile(const QString& fileName);

} // namespace zel
