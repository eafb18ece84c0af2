#pragma once
// The account store's logging category: every connect, download, upload and failure with its
// reason. Addresses are logged without credentials; the FTP password never appears.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAccount)
