#pragma once
// The duel link's logging category: every connect, disconnect, failure with its reason, and the
// settlement of a duel. Switch it with QT_LOGGING_RULES="zel.link.debug=false".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLink)
